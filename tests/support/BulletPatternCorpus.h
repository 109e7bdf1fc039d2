#pragma once
// The bullet patterns the tests run over: our own in tests/data/bullet-patterns/ (written to reach every
// element and value type the engine knows) and the game's under scenes/**/patterns/, read where they are.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct CorpusPattern {
    std::filesystem::path file;
    std::string name; ///< unique in the corpus; names the pattern's trace file
    bool ours = false; ///< one of tests/data/bullet-patterns/, not a scene's
};

/// Where our patterns and every pattern's trace live.
inline std::filesystem::path BulletPatternDataDir() {
    return std::filesystem::path(SHMUP_SOURCE_DIR) / "tests/data/bullet-patterns";
}

/// Every corpus pattern, ours first, each part sorted by name. A scene pattern's name is its path below
/// scenes/ without the "patterns" folder, with "-" for "/": "scene-level1-gunner".
inline std::vector<CorpusPattern> BulletPatternCorpus() {
    namespace fs = std::filesystem;
    std::vector<CorpusPattern> ours, scenes;
    for (const auto& e : fs::directory_iterator(BulletPatternDataDir())) {
        if (e.path().extension() == ".xml") {
            ours.push_back({e.path(), e.path().stem().string(), true});
        }
    }
    const fs::path sceneRoot = fs::path(SHMUP_SOURCE_DIR) / "scenes";
    for (const auto& e : fs::recursive_directory_iterator(sceneRoot)) {
        const fs::path& p = e.path();
        if (e.is_regular_file() && p.extension() == ".xml" && p.parent_path().filename() == "patterns") {
            std::string name = "scene-" + fs::relative(p.parent_path().parent_path(), sceneRoot).generic_string() +
                               "-" + p.stem().string();
            std::replace(name.begin(), name.end(), '/', '-');
            scenes.push_back({p, name, false});
        }
    }
    const auto byName = [](const CorpusPattern& a, const CorpusPattern& b) { return a.name < b.name; };
    std::sort(ours.begin(), ours.end(), byName);
    std::sort(scenes.begin(), scenes.end(), byName);
    ours.insert(ours.end(), scenes.begin(), scenes.end());
    return ours;
}

} // namespace testsupport
