// Inputs that once aborted, hung or overflowed: each is refused with its pointer, exit 2 and nothing written,
// or, loaded mid-session, logged while the session goes on.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/render/PngFile.h"

using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// All the openings come first and then all the closings, so Nested("[", "]", 3) gives "[[[]]]" and
// depth 0 gives an empty string. The loops keep the test's own stack flat at a depth of 100000.
std::string Nested(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Depth counts scene objects, and the innermost one has an empty children list. Each object adds
// two JSON levels, itself and its children array, on top of the outer two: depth 1001 makes 2 + 2
// * 1001 = 2004 levels. That stays under the limit of 2500 for plain JSON, so the limit of 1000 on
// objects is the one that answers.
std::string ObjectsNested(int depth) {
    return R"({"objects": [)" + Nested(R"({"name": "a", "children": [)", "]}", depth) + "]}";
}

// The texture name goes into the JSON text as it is, so it must hold no quote or backslash.
std::string SpriteScene(const std::string& texture) {
    return R"({"objects": [{"name": "S", "components": [{"type": "SpriteRenderer", "sprite": ")" + texture +
           R"("}]}]})";
}

// Overwrites four bytes in place, highest byte first as PNG stores its numbers: 16384 (0x4000)
// becomes 00 00 40 00. The vector never grows, so at + 3 must lie inside it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Binary mode keeps newline bytes in the image from being translated. The stream is a temporary,
// closed at the end of the statement, so the file is complete when the function returns.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A 1x1 PNG: signature (8 bytes), IHDR (25), IDAT, IEND (the last 12).
std::vector<uint8_t> TinyPng() {
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns one.
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::PngFile::Encode(platform::Image(1, 1, {1, 2, 3, 255})).MoveTo(bytes).GetMessage(), "");
    return bytes;
}

// One scene to be refused. A non-empty `path` wins and `file` is then never written. `expected` is
// searched for as a substring, so it may start or stop in the middle of a message.
struct BadScene {
    const char* name;
    std::string file;      ///< written as scene.json unless `path` is set
    std::string path;      ///< a scene path outside the folder (a device, a folder)
    std::string expected;  ///< a line of the output, after "FILE: "
};

} // namespace

// The helper files are written once and serve the whole table; the scenes name them relative to
// the folder they share. Each case then goes through both CheckScene and RunScene, which must
// refuse it for the same reason.
TEST(RunnerBadInput, CheckAndRunRefuseEachWithItsPointerAndWriteNothing) {
    TempDir dir;
    dir.Write("dup.material.json", R"({"shader": "Sprites/Default", "floats": {"_A": 1, "_A": 2}})");
    dir.Write("far.material.json", R"({"floats": {"_A": 1e400}})");
    std::vector<uint8_t> iendFirst = TinyPng();
    // The first 8 + 25 = 33 bytes and the last 12 stay, which leaves a 45-byte file whose chunks
    // are each intact and only their sequence is wrong.
    iendFirst.erase(iendFirst.begin() + 33, iendFirst.end() - 12);  // IHDR, then IEND without any IDAT
    WriteBytes(dir / "iend.png", iendFirst);
    std::vector<uint8_t> huge = TinyPng();
    // IHDR's data starts at 16, after the signature (8), the chunk length (4) and the chunk type
    // (4): width at 16, height at 20. The 13 data bytes end at 29, where the CRC sits.
    Put32(huge, 16, 16384);  // IHDR width and height, then its CRC again
    Put32(huge, 20, 16384);
    // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes from offset 12. It has to
    // match again, or the file would be wrong in its checksum too and not only in the size it
    // claims.
    Put32(huge, 29, static_cast<uint32_t>(crc32(0, huge.data() + 12, 17)));
    WriteBytes(dir / "huge.png", huge);
    {
        // resize_file needs a file that exists, so one byte is written first; the temporary stream
        // is closed before the resize. The new size is one byte above 64 MiB, the smallest that
        // must be refused.
        std::ofstream(dir / "big.txt") << "x";
        fs::resize_file(dir / "big.txt", 64u * 1024u * 1024u + 1u);  // sparse: nothing is really written
    }

    // The second entry is used again by its index after the loop, so new cases belong below it.
    const BadScene cases[] = {
        {"number beyond a double", R"({"objects": [{"name": "a", "position": [1e309, 0, 0]}]})", "",
         "/objects/0/position/0: number 1e309 is beyond the range of a double"},
        {"every duplicate key", R"({"display": {"width": 8, "width": 9}, "objects": [{"name": "a", "name": "b"}]})",
         "", "/objects/0/name: duplicate key \"name\" (each key may appear once in an object)"},
        {"duplicate key, first of two", R"({"display": {"width": 8, "width": 9}})", "",
         "/display/width: duplicate key \"width\""},
        {"JSON nested 100000 deep", R"({"x": )" + Nested("[", "]", 100000) + "}", "",
         "arrays and objects nested more than 2500 deep"},
        {"objects nested 1001 deep", ObjectsNested(1001), "", "objects nested more than 1000 deep"},
        {"display beyond the maximum", R"({"display": {"width": 2147483647, "height": 16385}})", "",
         "/display/width: must be at most 16384 pixels"},
        {"material file with a duplicate key",
         R"({"objects": [{"name": "a", "components": [{"type": "SpriteRenderer", "sharedMaterial": "dup.material.json"}]}]})",
         "", "/objects/0/components/0/sharedMaterial: material file \"dup.material.json\": /floats/_A: duplicate key"},
        {"material file with a number beyond a double",
         R"({"objects": [{"name": "a", "components": [{"type": "SpriteRenderer", "sharedMaterial": "far.material.json"}]}]})",
         "", "material file \"far.material.json\": /floats/_A: number 1e400 is beyond the range of a double"},
        {"text file above the limit",
         R"({"objects": [{"name": "a", "components": [{"type": "TxtImport", "TextToUse": "big.txt"}]}]})", "",
         "/objects/0/components/0/TextToUse: text file \"big.txt\" is larger than 64 MiB (the limit)"},
        {"texture reason kept whole", SpriteScene("iend.png"), "",
         "/objects/0/components/0/sprite: cannot read texture \"iend.png\": IEND: out of place"},
        {"texture claiming more than its data", SpriteScene("huge.png"), "",
         "cannot read texture \"huge.png\": image size 16384x16384 needs more data than the"},
        {"a device", "", "/dev/zero", "/: the scene file is not a regular file"},
        {"a folder", "", dir.Path().string(), "/: the scene file is not a regular file"},
    };
    for (const BadScene& c : cases) {
        // Cases with a text overwrite the same scene.json, next to the images and material files
        // they refer to. The device and the folder are passed on as they are.
        const std::string scene = c.path.empty() ? dir.Write("scene.json", c.file) : c.path;
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 2) << c.name;
        // Only the first 300 characters go into a failure message, since the output may be long.
        EXPECT_NE(err.str().find(scene + ": "), std::string::npos) << c.name << "\n" << err.str().substr(0, 300);
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << c.name << "\n" << err.str().substr(0, 300);

        const app::RunOptions o = testsupport::OneFrameRun(scene, dir.Path());
        std::ostringstream runOut, runErr;
        EXPECT_EQ(app::RunScene(o, runOut, runErr), 2) << c.name;
        EXPECT_NE(runErr.str().find(c.expected), std::string::npos) << c.name;
        // The folder is shared by all cases, so a case that left output behind would make the
        // later ones fail here as well; the first failure reported is the one to look at.
        EXPECT_FALSE(fs::exists(dir / "out")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "dump.json")) << c.name;
    }

    // Both duplicates are listed, and the deepest nesting allowed still loads.
    std::ostringstream out, err;
    // This scene repeats "width" and "name". The loop looked for one of them only, while the count
    // shows that reading goes on past the first duplicate.
    EXPECT_EQ(app::CheckScene(dir.Write("scene.json", cases[1].file), out, err), 2);
    EXPECT_NE(err.str().find("2 problems found"), std::string::npos) << err.str();
    std::ostringstream okOut, okErr;
    // 1000 is the last depth accepted; the table above refuses 1001.
    EXPECT_EQ(app::CheckScene(dir.Write("scene.json", ObjectsNested(1000)), okOut, okErr), 0) << okErr.str();
    fs::remove(dir / "big.txt");
}

// Problems inside a sprite sheet are the scene's errors like any other: a scene whose only mistakes lie in
// its sheet fails `check` and is not run.
TEST(RunnerBadInput, ASceneWhoseOnlyProblemsAreInsideASpriteSheetIsRefused) {
    TempDir dir;
    // Opening a file for writing does not create its folder, so this comes before WriteBytes.
    fs::create_directories(dir / "art");
    // The image is 1x1, which makes the 2x1 frame in the table the one that reaches outside it.
    WriteBytes(dir / "art/sheet.png", TinyPng());
    const std::string scene = dir.Write(
        "scene.json", R"({"objects": [{"name": "Hero", "components": [{"type": "SpriteRenderer"},
                          {"type": "Animator", "animation": "art/sheet.json"}]}]})");
    // Errors are expected under the sheet's path, not the scene's. The image a sheet names is
    // looked up beside the sheet, so "missing.png" is reported as "art/missing.png".
    const std::string sheet = (dir / "art/sheet.json");
    struct Case {
        const char* name;
        std::string text;      ///< of art/sheet.json
        std::string expected;  ///< the whole error line
    } cases[] = {
        {"a frame of no duration",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 1, "h": 1}, "duration": 0}], "meta": {"image": "sheet.png"}})",
         sheet + ": /frames/0/duration: a frame lasts at least 1 millisecond"},
        {"a frame outside the image",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 2, "h": 1}}], "meta": {"image": "sheet.png"}})",
         sheet + ": /frames/0/frame: rectangle 2x1 at 0,0 lies outside the 1x1 image"},
        {"a missing image", R"({"frames": [], "meta": {"image": "missing.png"}})",
         sheet + ": /meta/image: asset file \"art/missing.png\" not found"},
    };
    // The scene stays the same and only the sheet is rewritten, so each refusal comes from the
    // sheet.
    for (const Case& c : cases) {
        dir.Write("art/sheet.json", c.text);
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 2) << c.name;
        // Compared whole, not searched: one mistake must give one line, with no follow-up errors.
        // CheckScene adds the closing count, which RunScene leaves out below.
        EXPECT_EQ(err.str(), c.expected + "\n1 problem found\n") << c.name;
        EXPECT_EQ(out.str(), "") << c.name;

        const app::RunOptions o = testsupport::OneFrameRun(scene, dir.Path());
        std::ostringstream runOut, runErr;
        EXPECT_EQ(app::RunScene(o, runOut, runErr), 2) << c.name;
        EXPECT_EQ(runErr.str(), c.expected + "\n") << c.name;
        EXPECT_FALSE(fs::exists(dir / "out")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "dump.json")) << c.name;
    }
}

TEST(RunnerBadInput, SourceDateEpochPinsTheClockOrIsRefused) {
    platform::LocalDateTime t;
    EXPECT_EQ(app::ParseSourceDateEpoch("1513557552").MoveTo(t).GetMessage(), "");
    // Both sides go through the same formatter, so the test compares the times without depending
    // on how they are laid out.
    EXPECT_EQ(platform::FormatGeneralDateTime(t), platform::FormatGeneralDateTime({2017, 12, 18, 0, 39, 12}));
    // The last second of the year 9999 is the upper bound; one more, 253402300800, is in the
    // refused list below.
    EXPECT_EQ(app::ParseSourceDateEpoch("253402300799").MoveTo(t).GetMessage(), "");
    EXPECT_EQ(platform::FormatGeneralDateTime(t), platform::FormatGeneralDateTime({9999, 12, 31, 23, 59, 59}));
    // Nothing, a sign, a fraction, a leading space, one second past the bound, and a number far
    // past it that still fits in 64 bits, so that the range check has to catch it.
    for (const char* bad : {"", "-1", "1.5", " 1", "253402300800", "99999999999999"}) {
        EXPECT_EQ(app::ParseSourceDateEpoch(bad).GetMessage(),
                  std::string("SOURCE_DATE_EPOCH: expected whole seconds since 1970-01-01 00:00:00 UTC, got \"") +
                      bad + "\"");
    }

    // Bad input: exit 2 before anything is written.
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", R"({"objects": []})");
    o.outDir = dir / "out";
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "yesterday", 1), 0);
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    // The environment belongs to the whole process: left set, this value would make later runs in
    // the same test program fail.
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(err.str(), "SOURCE_DATE_EPOCH: expected whole seconds since 1970-01-01 00:00:00 UTC, got \"yesterday\"\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(RunnerBadInput, DisplaySizesBeyondTheMaximumAreRefused) {
    std::pair<int, int> size;
    // The limit is inclusive and holds for each side on its own: 16384x16384 passes, while 16385x1
    // fails on its width alone.
    EXPECT_EQ(app::ParseDisplaySize("16384x16384").MoveTo(size).GetMessage(), "");
    EXPECT_EQ(size, std::make_pair(16384, 16384));
    EXPECT_EQ(app::ParseDisplaySize("99999x99999").MoveTo(size).GetMessage(),
              "--display: at most 16384 pixels on a side, got 99999x99999");
    EXPECT_EQ(app::ParseDisplaySize("16385x1").MoveTo(size).GetMessage(),
              "--display: at most 16384 pixels on a side, got 16385x1");
    EXPECT_EQ(app::ParseDisplaySize("320").MoveTo(size).GetMessage(), "--display: expected WxH, for example 320x180");

    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", R"({"objects": []})");
    // Set directly, this size never passes through ParseDisplaySize, so RunScene has to check the
    // range itself; its message differs from the parser's.
    o.display = std::make_pair(40000, 10);
    o.outDir = dir / "out";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    EXPECT_EQ(err.str(), "--display: each side must be from 1 to 16384 pixels\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// A side of no pixels renders nothing: refused like a side too large, before anything is written.
TEST(RunnerBadInput, DisplaySizesWithAZeroSideAreRefused) {
    TempDir dir;
    const std::string scene = dir.Write("scene.json", testsupport::RecorderScene(false));
    // A zero on both sides, on either one, and written as "00": the value decides, while the
    // message repeats the text as typed.
    for (const std::string& size : std::vector<std::string>{"0x0", "0x180", "320x0", "00x5"}) {
        // Saved frames and recorded input are asked for too, so that the checks below cover the
        // files these options would create.
        const testsupport::CommandResult r = testsupport::Shmup(
            {"run", scene, "--display", size, "--out", dir / "out", "--save-frames", "--record-input", dir / "r.input"},
            false);
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_EQ(r.err, "--display: at least 1 pixel on a side, got " + size + "\n");
        EXPECT_EQ(r.out, "") << size;
        EXPECT_FALSE(fs::exists(dir / "out")) << size;
        EXPECT_FALSE(fs::exists(dir / "r.input")) << size;
    }
    app::RunOptions o;
    o.scene = scene;
    o.outDir = dir / "out";
    // The same rule without the command line: RunScene gets the zero side directly and answers
    // with its own message.
    for (const std::pair<int, int>& size : {std::pair{0, 6}, std::pair{8, 0}}) {
        o.display = size;
        std::ostringstream out, err;
        EXPECT_EQ(app::RunScene(o, out, err), 2);
        EXPECT_EQ(err.str(), "--display: each side must be from 1 to 16384 pixels\n");
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
    // The smallest display still runs and renders.
    const testsupport::CommandResult one = testsupport::Shmup(
        {"run", scene, "--display", "1x1", "--frames", "1", "--out", dir / "out", "--quiet"}, false);
    // The same out folder serves here, since the refused runs above must not have created it.
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "out/final.png"));
}

TEST(RunnerBadInput, AnInputScriptLoadingABadSceneIsRefusedBeforeTheRun) {
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("first.json", R"({"display": {"width": 4, "height": 4}, "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})");
    // The first scene is valid, so the refusal can come only from this one. The number is the
    // second of three, hence the pointer /objects/0/scale/1.
    dir.Write("bad.json", R"({"objects": [{"name": "a", "scale": [1, -1e999, 1]}]})");
    o.inputFile = dir.Write("load.input", "2 load bad.json\n");
    o.frames = 4;
    o.outDir = dir / "out";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 2) << err.str();
    // The script gives a bare file name; the error shows it resolved to the full path in the
    // scripts' and scenes' folder.
    EXPECT_NE(err.str().find((dir / "bad.json") + ": /objects/0/scale/1: number -1e999 is beyond the range"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(RunnerBadInput, DumpsReplaceBytesThatAreNotUtf8) {
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("sc\xFF.json", R"({"display": {"width": 4, "height": 4}, "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Label", "components": [{"type": "UIText"}, {"type": "TxtImport", "TextToUse": "caf\u00FF.txt"}]}]})");
    o.frames = 3;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    dir.Write("caf\xC3\xBF.txt", "caf\xFF\n");  // the name as the scene spells it; the text is not UTF-8
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    const std::string dump = testsupport::ReadBytes(o.dumpFile);
    const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD
    // The dump gives the scene's name without its extension, and the one bad byte becomes one
    // U+FFFD.
    EXPECT_NE(dump.find("\"scene\": \"sc" + replaced + "\""), std::string::npos) << dump.substr(0, 200);
    // The doubled backslash matches the JSON escape for the line's newline, which stays in the
    // text.
    EXPECT_NE(dump.find("\"text\": \"caf" + replaced + "\\n\""), std::string::npos);
}

// An output that cannot be written is found before the run, not after it: a long session is not lost to a
// mistyped path. Each is refused with one line naming the option, exit 2 and nothing written.
TEST(RunnerBadInput, OutputPathsThatCannotBeWrittenAreRefusedBeforeTheRun) {
    TempDir dir;
    const std::string file = dir.Write("afile", "x");
    const std::string scene = dir.Write("scene.json", testsupport::RecorderScene(false));
    // An empty dumpFile or recordInput draws no complaint, whereas an empty outDir is an error of
    // its own. When a parent is in the way, the message gives the path asked for and then the
    // existing file that blocks it.
    struct Case {
        const char* name;
        std::string outDir, dumpFile, recordInput;
        std::string expected;  ///< all of standard error
    } cases[] = {
        {"dump inside a file", dir / "out", file + "/win.json", "",
         "--dump: " + file + "/win.json: " + file + " is a file, not a folder\n"},
        {"dump below a file", dir / "out", file + "/sub/win.json", "",
         "--dump: " + file + "/sub/win.json: " + file + " is a file, not a folder\n"},
        {"dump onto a folder", dir / "out", dir.Path().string(), "",
         "--dump: " + dir.Path().string() + ": is a folder, not a file\n"},
        {"dump naming no file", dir / "out", dir / "new/", "", "--dump: " + (dir / "new/") + ": is a folder, not a file\n"},
        {"recorded input inside a file", dir / "out", "", file + "/take.input",
         "--record-input: " + file + "/take.input: " + file + " is a file, not a folder\n"},
        {"out onto a file", file, "", "", "--out: " + file + ": is a file, not a folder\n"},
        {"out below a file", file + "/out", "", "", "--out: " + file + "/out: " + file + " is a file, not a folder\n"},
        {"out empty", "", "", "", "--out: the path is empty\n"},
        {"every bad one", file, file + "/d.json", file + "/r.input",
         "--out: " + file + ": is a file, not a folder\n--dump: " + file + "/d.json: " + file +
             " is a file, not a folder\n--record-input: " + file + "/r.input: " + file + " is a file, not a folder\n"},
    };
    for (const Case& c : cases) {
        app::RunOptions o;
        o.scene = scene;
        o.frames = 2;
        o.outDir = c.outDir;
        o.dumpFile = c.dumpFile;
        o.recordInput = c.recordInput;
        std::ostringstream out, err;
        EXPECT_EQ(app::RunScene(o, out, err), 2) << c.name;
        // The comparison is exact, so the case with three bad paths also fixes the order, --out,
        // --dump, --record-input, and shows that checking does not stop at the first.
        EXPECT_EQ(err.str(), c.expected) << c.name;
        EXPECT_EQ(out.str(), "") << c.name;  // no summary: no frame ran
        EXPECT_FALSE(fs::exists(dir / "out")) << c.name;
        // Looking at "new/" must not create it.
        EXPECT_FALSE(fs::exists(dir / "new")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "final.png")) << c.name;
        // The file used as an obstacle must keep its content; a check that opened it for writing
        // could empty it.
        EXPECT_EQ(testsupport::ReadBytes(file), "x") << c.name;
    }

    // A folder the user may not write in (root may write anywhere).
    if (geteuid() != 0) {
        fs::create_directories(dir / "locked");
        // Without write permission the folder can still be listed and entered, but nothing can be
        // created in it.
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        app::RunOptions o;
        o.scene = scene;
        o.outDir = dir / "out";
        // "sub" does not exist, so the message names "locked", the nearest folder that does.
        o.dumpFile = dir / "locked/sub/win.json";
        std::ostringstream out, err;
        EXPECT_EQ(app::RunScene(o, out, err), 2);
        EXPECT_EQ(err.str(), "--dump: " + o.dumpFile + ": cannot write in " + (dir / "locked") + " (Permission denied)\n");
        EXPECT_FALSE(fs::exists(dir / "out"));
        // Entries in a folder can be deleted only while it is writable, so the permission is given
        // back before the test ends. The EXPECTs above do not leave the test, so a failed one does
        // not skip this.
        fs::permissions(dir / "locked", fs::perms::owner_all);
    }
}
