// Every complete scene shown in docs/ passes `check`, so the pages cannot drift from the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/DocScenes.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/render/PngFile.h"

using testsupport::DocScene;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// The example's images exist as small placeholders, so that only the scene itself is checked.
void WritePlaceholderImages(const nlohmann::json& j, const fs::path& folder) {
    if (j.is_string() && j.get<std::string>().ends_with(".png")) {
        const fs::path file = folder / j.get<std::string>();
        fs::create_directories(file.parent_path());
        ASSERT_EQ(platform::PngFile::Write(file.string(), platform::Image(4, 4, {255, 255, 255, 255})).GetMessage(),
                  "");
    }
    if (j.is_structured()) {
        for (const auto& child : j) {
            WritePlaceholderImages(child, folder);
        }
    }
}

} // namespace

TEST(DocExamples, EveryCompleteSceneInTheDocsPassesCheck) {
    const std::vector<DocScene> examples = testsupport::DocScenes(fs::path(SHMUP_SOURCE_DIR) / "docs");
    std::set<std::string> pages;
    for (const DocScene& e : examples) {
        SCOPED_TRACE("docs/" + e.page + ":" + std::to_string(e.line));
        pages.insert(e.page);
        TempDir dir;
        WritePlaceholderImages(nlohmann::json::parse(e.text, nullptr, true, true), dir.Path());
        const std::string scene = dir.Write("example.json", e.text);
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");  // no warnings either
    }
    // The pages known to hold a whole scene are found (the extraction itself works).
    for (const char* page : {"scene-format.md", "state-machines.md", "physics2d.md"}) {
        EXPECT_TRUE(pages.count(page)) << page;
    }
}
