/*
 * Checks how data files are read and how their problems are worded: parsing JSON text, turning a
 * JSON library exception into a diagnostic, and reading a file from disk. The parsing cases go
 * through a helper that returns the diagnostics as text, so both wording and order are compared.
 * The reading cases share one string across several calls, which shows that a refused read leaves
 * it untouched.
 */
#include "platform/data/DataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"

using platform::DataFile;
using platform::Diagnostic;

namespace {

// Arrays inside each other with the innermost one empty: a depth of 3 gives "[[[]]]".
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

std::vector<std::string> Problems(const std::string& text) {
    nlohmann::json j;
    std::vector<std::string> out;
    for (const Diagnostic& d : DataFile::ParseJson(text, "f.json", j)) {
        out.push_back(d.ToString());
    }
    return out;
}

} // namespace

TEST(DataFile, JsonProblemsNameThePointerOfTheValue) {
    struct Case {
        std::string text;
        std::vector<std::string> problems;
    };
    // Problems come in the order the text is read, so the repeated "b" deep inside the first "a"
    // precedes the repeated "a". In a pointer "~" is written "~0" and "/" is written "~1", which
    // turns the key "x~/y" into "x~0~1y". The last two rows sit on both sides of the depth limit:
    // exactly the limit parses, one more is refused at the innermost array.
    const Case cases[] = {
        {R"({"a": [1, {"b": 1, "c": 2, "b": 3}], "a": 0})",
         {"f.json: /a/1/b: duplicate key \"b\" (each key may appear once in an object)",
          "f.json: /a: duplicate key \"a\" (each key may appear once in an object)"}},
        {R"({"x~/y": 1, "x~/y": 2})", {"f.json: /x~0~1y: duplicate key \"x~/y\" (each key may appear once in an object)"}},
        {R"([0, [1, 2, -2e308]])", {"f.json: /1/2: number -2e308 is beyond the range of a double"}},
        {"/* comments are fine */ {\"a\": 1,}", {"f.json: /: not valid JSON: parse error at line 1, column 33: syntax error while parsing object key - unexpected '}'; expected string literal"}},
        {Nested(DataFile::kMaxJsonDepth), {}},
        {"[" + Nested(DataFile::kMaxJsonDepth) + "]",
         {"f.json: /0" + [] {
              std::string p;
              for (int i = 1; i < DataFile::kMaxJsonDepth; ++i) p += "/0";
              return p;
          }() + ": arrays and objects nested more than 2500 deep"}},
    };
    // Only the start of the text is shown on failure, since the nested rows are thousands of
    // brackets long.
    for (const Case& c : cases) {
        EXPECT_EQ(Problems(c.text), c.problems) << c.text.substr(0, 60);
    }
}

TEST(DataFile, LibraryExceptionsKeepTheirPointer) {
    nlohmann::json j;
    ASSERT_TRUE(DataFile::ParseJson(R"({"objects": [{"name": 3}]})", "f.json", j).empty());
    try {
        (void)j["objects"][0]["name"].get<std::string>();
        FAIL() << "no exception";
    } catch (const nlohmann::json::exception& e) {
        const Diagnostic d = DataFile::FromException("f.json", e);
        EXPECT_EQ(d.ToString(), "f.json: /objects/0/name: type must be string, but is number");
    }
}

TEST(DataFile, ReadsOnlyRegularFilesUpToTheLimit) {
    testsupport::TempDir dir;
    std::string text = "kept";
    // /dev/zero never ends, so it has to be refused by its kind before any attempt to read it
    // whole.
    EXPECT_EQ(DataFile::Read("/dev/zero", text, "the scene file"), "the scene file is not a regular file");
    EXPECT_EQ(DataFile::Read(dir.Path().string(), text, "the scene file"), "the scene file is not a regular file");
    EXPECT_EQ(DataFile::Read(dir / "missing.json", text, "the scene file"), "cannot open the scene file");
    EXPECT_EQ(text, "kept");
    const std::string path = dir.Write("ten.txt", "0123456789");
    // The file has ten bytes: a limit of 9 refuses it and a limit of 10 accepts it, so the limit
    // itself is still allowed.
    EXPECT_EQ(DataFile::Read(path, text, "the file", 9), "the file is larger than 9 bytes (the limit)");
    EXPECT_EQ(DataFile::Read(path, text, "the file", 10), "");
    EXPECT_EQ(text, "0123456789");
}
