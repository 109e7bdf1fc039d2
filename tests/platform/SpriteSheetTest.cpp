#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "../support/EngineFixture.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/Animator.h"
#include "platform/render/PngFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace {

using platform::TagDirection;

// The same four frames in both export forms: a 16 x 8 image, frames on a 2 x 2 grid of 8 x 4 cells counted
// from the top-left; frame 3 is trimmed to 6 x 3 at (1, 1) of its cell; a slice puts the pivot of frames
// 0 and 1 at the cell's bottom-left and, from frame 2 on, at (4, 2) of its bounds (2, 0).
constexpr const char* kHashSheet = R"({"frames": {
    "a": {"frame": {"x": 0, "y": 0, "w": 8, "h": 4}, "duration": 100},
    "b": {"frame": {"x": 8, "y": 0, "w": 8, "h": 4}, "duration": 50},
    "c": {"frame": {"x": 0, "y": 4, "w": 8, "h": 4}, "duration": 200},
    "d": {"frame": {"x": 9, "y": 5, "w": 6, "h": 3}, "duration": 100, "trimmed": true,
          "spriteSourceSize": {"x": 1, "y": 1, "w": 6, "h": 3}, "sourceSize": {"w": 8, "h": 4}}},
  "meta": {"image": "sheet.png", "size": {"w": 16, "h": 8},
           "frameTags": [{"name": "walk", "from": 0, "to": 2, "direction": "pingpong"},
                         {"name": "back", "from": 1, "to": 3, "direction": "reverse"}],
           "slices": [{"name": "hitbox", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 8, "h": 4}}]},
                      {"name": "feet", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 8, "h": 4}, "pivot": {"x": 0, "y": 4}},
                                                {"frame": 2, "bounds": {"x": 2, "y": 0, "w": 6, "h": 4}, "pivot": {"x": 4, "y": 2}}]}]}})";

constexpr const char* kArraySheet = R"({"frames": [
    {"filename": "a", "frame": {"x": 0, "y": 0, "w": 8, "h": 4}, "duration": 100},
    {"filename": "b", "frame": {"x": 8, "y": 0, "w": 8, "h": 4}, "duration": 50},
    {"filename": "c", "frame": {"x": 0, "y": 4, "w": 8, "h": 4}, "duration": 200},
    {"filename": "d", "frame": {"x": 9, "y": 5, "w": 6, "h": 3}, "duration": 100, "trimmed": true,
     "spriteSourceSize": {"x": 1, "y": 1, "w": 6, "h": 3}, "sourceSize": {"w": 8, "h": 4}}],
  "meta": {"image": "sheet.png", "size": {"w": 16, "h": 8},
           "frameTags": [{"name": "walk", "from": 0, "to": 2, "direction": "pingpong"},
                         {"name": "back", "from": 1, "to": 3, "direction": "reverse"}],
           "slices": [{"name": "hitbox", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 8, "h": 4}}]},
                      {"name": "feet", "keys": [{"frame": 0, "bounds": {"x": 0, "y": 0, "w": 8, "h": 4}, "pivot": {"x": 0, "y": 4}},
                                                {"frame": 2, "bounds": {"x": 2, "y": 0, "w": 6, "h": 4}, "pivot": {"x": 4, "y": 2}}]}]}})";

// Top half red, bottom half blue, as the image file stores it (first row on top).
void WriteSheetImage(const std::string& path) {
    platform::Image image(16, 8, {0, 0, 255, 255});
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            image.At(x, y) = {255, 0, 0, 255};
        }
    }
    ASSERT_EQ(platform::PngFile::Write(path, image).GetMessage(), "");
}

class SpriteSheets : public testsupport::EngineFixture {
protected:
    /// A scene with one animated object (and, with `machine`, a state machine on it) using art/sheet.json.
    platform::Animator& LoadAnimated(const std::string& sheet, const std::string& animator,
                                     const std::string& machine = "") {
        dir.Write("art/sheet.json", sheet);
        WriteSheetImage(dir / "art/sheet.png");
        LoadScene(WriteScene("scene.json", R"({"display": {"width": 16, "height": 16}, "objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 0.25}]},
            {"name": "Hero", "components": [{"type": "SpriteRenderer"}, )" +
                                               animator + (machine.empty() ? "" : ", " + machine) + "]}]}"));
        return *engine->GetScene().FindObject("Hero")->GetComponent<platform::Animator>();
    }
    /// The sheet frame index after each of `frames` frames.
    std::vector<int32_t> Trace(platform::Animator& animator, int frames) {
        std::vector<int32_t> trace;
        for (int i = 0; i < frames; ++i) {
            Frame();
            trace.push_back(animator.GetFrameIndex());
        }
        return trace;
    }
};

TEST(SpriteSheetSequence, EachDirectionLoopedAndOnce) {
    platform::SpriteSheet sheet;
    sheet.frames.resize(6);
    struct Case {
        TagDirection direction;
        int32_t from, to;
        bool loop;
        std::vector<int32_t> expected;
    } cases[] = {
        {TagDirection::Forward, 1, 4, true, {1, 2, 3, 4}},
        {TagDirection::Reverse, 1, 4, true, {4, 3, 2, 1}},
        {TagDirection::PingPong, 1, 4, true, {1, 2, 3, 4, 3, 2}},
        {TagDirection::PingPong, 1, 4, false, {1, 2, 3, 4, 3, 2, 1}},
        {TagDirection::PingPongReverse, 1, 4, true, {4, 3, 2, 1, 2, 3}},
        {TagDirection::PingPongReverse, 1, 4, false, {4, 3, 2, 1, 2, 3, 4}},
        {TagDirection::PingPong, 2, 2, true, {2}},
        {TagDirection::PingPong, 2, 3, false, {2, 3, 2}},
    };
    for (const Case& c : cases) {
        const platform::SpriteSheetTag tag{"t", c.from, c.to, c.direction};
        EXPECT_EQ(sheet.Sequence(&tag, c.loop), c.expected) << static_cast<int>(c.direction) << " " << c.loop;
    }
    EXPECT_EQ(sheet.Sequence(nullptr, true), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// Both export forms give the same frames: rectangles turned y up from the image's bottom row, durations
// in seconds, pivots from the first slice that has one (trimming taken into account), tags in file order.
TEST_F(SpriteSheets, HashAndArrayFormsReadAlikeWithRectanglesTurnedYUp) {
    for (const char* form : {kHashSheet, kArraySheet}) {
        Restart();
        platform::Animator& animator = LoadAnimated(form, R"({"type": "Animator", "animation": "art/sheet.json"})");
        const platform::SpriteSheet& sheet = *animator.animation->sheet;
        ASSERT_EQ(sheet.frames.size(), 4u);
        struct Expected {
            const char* name;
            platform::Rect rect;
            platform::Vector2 pivot;
            float duration;
        } expected[] = {
            {"a", {0, 4, 8, 4}, {0, 0}, 0.1f},
            {"b", {8, 4, 8, 4}, {0, 0}, 0.05f},
            {"c", {0, 0, 8, 4}, {6, 2}, 0.2f},
            {"d", {9, 0, 6, 3}, {5, 2}, 0.1f},
        };
        for (size_t i = 0; i < 4; ++i) {
            const platform::SpriteSheetFrame& f = sheet.frames[i];
            EXPECT_EQ(f.name, expected[i].name);
            EXPECT_EQ(f.sprite->rect.x, expected[i].rect.x) << i;
            EXPECT_EQ(f.sprite->rect.y, expected[i].rect.y) << i;
            EXPECT_EQ(f.sprite->rect.width, expected[i].rect.width) << i;
            EXPECT_EQ(f.sprite->rect.height, expected[i].rect.height) << i;
            EXPECT_EQ(f.sprite->pivot, expected[i].pivot) << i;
            EXPECT_EQ(f.duration, expected[i].duration) << i;
            EXPECT_EQ(f.sprite->pixelsPerUnit, 32.0f);
        }
        ASSERT_EQ(sheet.tags.size(), 2u);
        EXPECT_EQ(sheet.tags[0].name, "walk");
        EXPECT_EQ(sheet.tags[0].direction, TagDirection::PingPong);
        EXPECT_EQ(sheet.tags[1].name, "back");
        EXPECT_EQ(sheet.tags[1].direction, TagDirection::Reverse);
    }
}

// Frame 0 sits in the image's top half (red): that is what the camera sees, not the bottom half.
TEST_F(SpriteSheets, TheFirstFrameDrawsTheTopOfTheImage) {
    LoadAnimated(kHashSheet, R"({"type": "Animator", "animation": {"sheet": "art/sheet.json", "pixelsPerUnit": 16}})");
    Frame();
    const platform::Image& frame = engine->GetFrameImage();
    // Pivot at the sprite's bottom-left corner, at the centre of the screen: the sprite fills the top right.
    EXPECT_EQ(frame.At(10, 6), (platform::Rgba8{255, 0, 0, 255}));
}

// Each frame lasts its own duration (frames of 50 ms here): walk ping-pongs 0 1 2 1, then again.
TEST_F(SpriteSheets, AnimatorHonoursDurationsAndDirections) {
    engine->GetTime().SetFrameDelta(0.05f);
    platform::Animator& animator =
        LoadAnimated(kHashSheet, R"({"type": "Animator", "animation": {"sheet": "art/sheet.json", "tag": "walk"}})");
    EXPECT_EQ(Trace(animator, 13), (std::vector<int32_t>{0, 0, 1, 2, 2, 2, 2, 1, 0, 0, 1, 2, 2}));
    EXPECT_EQ(animator.GetTag(), "walk");
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_EQ(engine->GetScene().FindObject("Hero")->GetComponent<platform::SpriteRenderer>()->sprite,
              animator.animation->sheet->frames[2].sprite);
}

// Played once, a tag stops on its last frame and sends the end event once; the state machine reacts by
// playing another tag in a loop (AnimatorPlay), which the handler sees end in turn.
TEST_F(SpriteSheets, ATagPlayedOnceEndsWithAnEventAndANotification) {
    engine->GetTime().SetFrameDelta(0.05f);
    platform::Animator& animator = LoadAnimated(
        kHashSheet,
        R"({"type": "Animator", "animation": {"sheet": "art/sheet.json", "tag": "back"}, "loop": false, "endEvent": "DONE"})",
        R"({"type": "StateMachine", "events": ["DONE"], "states": [
             {"name": "Playing", "transitions": {"DONE": "Next"}},
             {"name": "Next", "actions": [{"type": "AnimatorPlay", "sceneNode": "owner", "tag": "walk", "loop": true}]}]})");
    std::vector<std::string> ends;
    animator.SetTagEndHandler([&ends](const std::string& tag) { ends.push_back(tag); });
    auto* machine = engine->GetScene().FindObject("Hero")->GetComponent<platform::StateMachine>();
    // back plays 3 (100 ms), 2 (200 ms), 1 (50 ms), reversed; it ends in frame 8.
    EXPECT_EQ(Trace(animator, 7), (std::vector<int32_t>{3, 3, 2, 2, 2, 2, 1}));
    EXPECT_EQ(machine->GetActiveStateName(), "Playing");
    EXPECT_TRUE(ends.empty());
    Frame();
    EXPECT_EQ(ends, (std::vector<std::string>{"back"}));
    EXPECT_EQ(machine->GetActiveStateName(), "Next");
    EXPECT_EQ(animator.GetTag(), "walk");
    EXPECT_EQ(animator.GetFrameIndex(), 0);
    EXPECT_TRUE(animator.loop);
    // One pass of walk: 0 (100 ms), 1, 2 (200 ms), 1.
    Trace(animator, 9);
    EXPECT_EQ(ends, (std::vector<std::string>{"back", "walk"}));
}

TEST_F(SpriteSheets, PlayingAnUnknownTagWarnsAndKeepsPlaying) {
    platform::Animator& animator =
        LoadAnimated(kHashSheet, R"({"type": "Animator", "animation": {"sheet": "art/sheet.json", "tag": "walk"}})");
    Frame();
    EXPECT_FALSE(animator.Play("run", true));
    EXPECT_EQ(animator.GetTag(), "walk");
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{"Animator on Hero: no tag \"run\" in art/sheet.json"}));
}

// Every mistake of a sheet is reported at once, against the sheet file with a pointer into it; a tag the
// scene names that the sheet lacks is reported against the scene.
TEST_F(SpriteSheets, MistakesAreReportedWithTheirFileAndPointer) {
    dir.Write("art/bad.json", R"({"frames": {
        "a": {"frame": {"x": 0, "y": 0, "w": 8, "h": 4}, "duration": 0},
        "b/c": {"frame": {"x": 12, "y": 0, "w": 8, "h": 4}},
        "d": {"frame": {"x": 0, "y": 0, "w": 8}},
        "e": {"frame": {"x": 0.0, "y": 1e0, "w": 8.5, "h": 4e12}}},
      "meta": {"image": "sheet.png", "size": {"w": 32, "h": 8},
               "frameTags": [{"name": "t", "from": 0, "to": 9}, {"name": "t", "from": 0, "to": 0}]}})");
    dir.Write("art/tags.json", R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 4}}],
      "meta": {"image": "sheet.png", "frameTags": [{"name": "t", "from": 0, "to": 1},
                                                  {"name": "u", "from": 0, "to": 0, "direction": "sideways"},
                                                  {"name": "t", "from": 0, "to": 0}]}})");
    dir.Write("art/noimage.json", R"({"frames": [], "meta": {"image": "missing.png"}})");
    dir.Write("art/good.json", R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 4}}],
      "meta": {"image": "sheet.png", "frameTags": [{"name": "idle", "from": 0, "to": 0}]}})");
    WriteSheetImage(dir / "art/sheet.png");
    const std::string scene = WriteScene("scene.json", R"({"objects": [{"name": "Hero", "components": [
        {"type": "Animator", "animation": "art/bad.json"},
        {"type": "Animator", "animation": {"sheet": "art/tags.json"}},
        {"type": "Animator", "animation": "art/noimage.json"},
        {"type": "Animator", "animation": {"sheet": "art/good.json", "tag": "run"}},
        {"type": "Animator", "animation": "art/nothing.json"}]}]})");
    platform::SceneLoadResult r = platform::SceneLoader::Load(*engine, registry, scene);
    EXPECT_FALSE(r.scene);
    std::vector<std::string> lines;
    for (const auto& d : r.diagnostics) {
        lines.push_back(d.ToString());
    }
    const std::string art = (std::filesystem::path(scene).parent_path() / "art").string();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         art + "/bad.json: /meta/size: says 32x8 but \"sheet.png\" is 16x8",
                         art + "/bad.json: /frames/a/duration: a frame lasts at least 1 millisecond",
                         art + "/bad.json: /frames/b~1c/frame: rectangle 8x4 at 12,0 lies outside the 16x8 image",
                         art + "/bad.json: /frames/d/frame: needs \"h\"",
                         art + "/bad.json: /frames/e/frame/w: expected an integer",
                         art + "/bad.json: /frames/e/frame/h: number out of the range of a 32-bit integer "
                               "(-2147483648 to 2147483647)",
                         // Its tags are read too, against the four frames the file lists.
                         art + "/bad.json: /meta/frameTags/0: frames 0 to 9 do not lie within the sheet's frames 0 to 3",
                         art + "/bad.json: /meta/frameTags/1/name: a second tag named \"t\"",
                         art + "/tags.json: /meta/frameTags/0: frames 0 to 1 do not lie within the sheet's frames 0 to 0",
                         art + "/tags.json: /meta/frameTags/1/direction: expected \"forward\", \"reverse\", "
                               "\"pingpong\" or \"pingpong_reverse\"",
                         art + "/tags.json: /meta/frameTags/2/name: a second tag named \"t\"",
                         art + "/noimage.json: /meta/image: asset file \"art/missing.png\" not found",
                         scene + ": /objects/0/components/3/animation/tag: unknown tag \"run\" of art/good.json "
                                 "(its tags: idle)",
                         scene + ": /objects/0/components/4/animation: asset file \"art/nothing.json\" not found",
                     }));
}

// The sheet file is read like every data file: what is wrong with the file itself is reported at the scene's
// reference to it, what is wrong with its JSON against the sheet with a pointer into it.
TEST_F(SpriteSheets, TheSheetFileIsReadLikeEveryDataFile) {
    std::filesystem::create_directories(dir / "art/folder.json");
    ASSERT_EQ(mkfifo((dir / "art/pipe.json").c_str(), 0600), 0);
    WriteSheetImage(dir / "art/sheet.png");
    {
        std::ofstream(dir / "art/big.json") << "{";
        // Sparse: nothing is really written.
        std::filesystem::resize_file(dir / "art/big.json", 64u * 1024u * 1024u + 1u);
    }
    dir.Write("art/twice.json", R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 8, "h": 4}}],
      "meta": {"image": "sheet.png", "image": "sheet.png"}})");
    const std::string scene = dir / "scene.json";
    const std::string at = scene + ": /objects/0/components/0/animation: ";
    const struct {
        const char* sheet;
        std::string line;
    } cases[] = {
        {"art/missing.json", at + "asset file \"art/missing.json\" not found"},
        {"art/folder.json", at + "asset path \"art/folder.json\" is a folder, not a file"},
        {"art/pipe.json", at + "asset path \"art/pipe.json\" is not a regular file"},
        {"art/big.json", at + "sprite sheet file \"art/big.json\" is larger than 64 MiB (the limit)"},
        {"art/twice.json",
         (dir / "art/twice.json") + ": /meta/image: duplicate key \"image\" (each key may appear once in an object)"},
    };
    for (const auto& c : cases) {
        WriteScene("scene.json", std::string(R"({"objects": [{"name": "Hero", "components": [)") +
                                     R"({"type": "Animator", "animation": ")" + c.sheet + "\"}]}]}");
        platform::SceneLoadResult r = platform::SceneLoader::Load(*engine, registry, scene);
        EXPECT_FALSE(r.scene) << c.sheet;
        std::vector<std::string> lines;
        for (const auto& d : r.diagnostics) {
            lines.push_back(d.ToString());
        }
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.sheet;
    }
}

// Without an animation the Animator steps its frames at framesPerSecond, as it always did.
TEST_F(SpriteSheets, WithoutAnAnimationFramesStepAtTheirRate) {
    WriteSheetImage(dir / "a.png");
    WriteSheetImage(dir / "b.png");
    LoadScene(WriteScene("scene.json", R"({"objects": [{"name": "Hero", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "frames": ["a.png", "b.png"], "framesPerSecond": 10}]}]})"));
    auto& animator = *engine->GetScene().FindObject("Hero")->GetComponent<platform::Animator>();
    engine->GetTime().SetFrameDelta(0.05f);
    EXPECT_EQ(Trace(animator, 5), (std::vector<int32_t>{0, 1, 1, 0, 0}));
    EXPECT_EQ(animator.GetTag(), "");
}

} // namespace
