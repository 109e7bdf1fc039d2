#pragma once
// The complete scenes shown in docs/: ```json blocks whose content is one JSON object with "objects".

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct DocScene {
    std::string page;  ///< file name under docs/
    int line = 0;      ///< first line of the block's content
    std::string text;
};

inline std::vector<DocScene> DocScenes(const std::filesystem::path& docs) {
    std::vector<DocScene> examples;
    for (const auto& entry : std::filesystem::directory_iterator(docs)) {
        if (entry.path().extension() != ".md") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        DocScene current;
        bool inside = false;
        while (std::getline(in, line)) {
            ++number;
            if (!inside && line == "```json") {
                inside = true;
                current = {entry.path().filename().string(), number + 1, {}};
            } else if (inside && line == "```") {
                inside = false;
                const auto j = nlohmann::json::parse(current.text, nullptr, false, true);
                if (j.is_object() && j.contains("objects")) {
                    examples.push_back(current);
                }
            } else if (inside) {
                current.text += line + "\n";
            }
        }
    }
    return examples;
}

} // namespace testsupport
