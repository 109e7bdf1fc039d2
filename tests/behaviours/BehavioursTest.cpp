/*
 * Loads small JSON scenes into an engine, runs a fixed number of frames and checks what the
 * behaviours did to materials, bodies, transforms, time settings and texts. Where timing matters,
 * the frame length is set by the test, so the expected values follow from frames times delta.
 * Assets have to be written before the scene that names them is loaded. Some effects are checked
 * straight after loading and others after the first frame, which pins down when each behaviour
 * acts.
 */
#include <gtest/gtest.h>

#include "../support/EngineFixture.h"
#include "behaviours/Bullet.h"
#include "platform/data/SceneDump.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PngFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIText.h"
#include "platform/scene/Scene.h"

using platform::Vector2;
using platform::Vector3;

namespace {

class Behaviours : public testsupport::EngineFixture {
protected:
    // Takes the object list without its brackets. The extra text goes in front of the "objects"
    // key, so it must be empty or end with a comma. The white texture is written first because the
    // scenes may refer to it.
    void Load(const std::string& objects, const std::string& extra = "") {
        WritePng();
        LoadScene(WriteScene("scene.json", R"({"display": {"width": 8, "height": 8}, )" + extra + R"("objects": [)" +
                                               objects + "]}"));
    }
    void WritePng() {
        platform::Image img(2, 2, {255, 255, 255, 255});
        ASSERT_EQ(platform::PngFile::Write(dir / "white.png", img).GetMessage(), "");
    }
    platform::SceneObject& Object(const std::string& name) {
        platform::SceneObject* o = engine->GetScene().FindObject(name);
        // ASSERT cannot be used in a function that returns a value, so a missing name is reported
        // but does not stop here. Callers must pass a name that is in the scene.
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Vector2 Offset(const std::string& name) {
        // Reads the offset through the shared material, so two renderers that use one material
        // give the same answer.
        return Object(name).GetComponent<platform::SpriteRenderer>()->sharedMaterial->GetTextureOffset("_MainTex");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
};

// SPEED is a placeholder, and the text is not valid JSON until it is replaced. Both objects name
// the same material file, but A alone has the scrolling component.
const char* const kScrolling = R"(
    {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "white.png", "sharedMaterial": "bg.material.json"},
                                 {"type": "Background", "speed": SPEED}]},
    {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "white.png", "sharedMaterial": "bg.material.json"}]})";

// Takes the speed as text, so that it goes into the JSON exactly as the test wrote it.
std::string Scrolling(const std::string& speed) {
    std::string s = kScrolling;
    s.replace(s.find("SPEED"), 5, speed);
    return s;
}

TEST_F(Behaviours, BackgroundScrollsTheSharedMaterialAndWraps) {
    // Starts from a nonzero offset. Each expected result has x at 0, and speed 0 gives v at 0, so
    // the old offset is replaced and not added to.
    dir.Write("bg.material.json", R"({"texture": "white.png", "offsets": {"_MainTex": [0.5, 0.5]}})");
    struct Case {
        const char* speed;
        int frames;
        float v;
    };
    // The offset is speed times game time, wrapped into 0 to 1. Ten frames of 0.25 s at 0.1 give
    // 0.25; forty give 1.0, which wraps to 0; ten at -0.1 give -0.25, which wraps to 0.75.
    const Case cases[] = {{"0.1", 10, 0.25f}, {"0.1", 40, 0.0f}, {"-0.1", 10, 0.75f}, {"0", 10, 0.0f}};
    for (const Case& c : cases) {
        // Each case needs game time to start again from zero. The frame delta is set after the
        // restart and before the scene is loaded.
        Restart();
        engine->GetTime().SetFrameDelta(0.25f);
        Load(Scrolling(c.speed));
        Frames(c.frames);
        EXPECT_EQ(Offset("A"), (Vector2{0.0f, c.v})) << c.speed << " after " << c.frames;
        EXPECT_EQ(Offset("B"), (Vector2{0.0f, c.v})) << "the material is shared";
    }
}

TEST_F(Behaviours, BackgroundHoldsStillAtTimeScaleZeroAndSkipsWithoutRenderer) {
    dir.Write("bg.material.json", R"({"texture": "white.png"})");
    engine->GetTime().SetFrameDelta(0.25f);
    // "Bare" has no renderer and so no material to scroll. It must get through the frames without
    // disturbing the other objects.
    Load(Scrolling("0.1") + R"(, {"name": "Bare", "components": [{"type": "Background"}]})");
    Frames(10);
    engine->GetTime().SetTimeScale(0.0f);
    // Ten frames of 0.25 s have brought the offset to 0.25. Five more with game time standing
    // still must add nothing.
    Frames(5);
    EXPECT_EQ(Offset("A"), (Vector2{0.0f, 0.25f}));
}

TEST_F(Behaviours, TheScrolledOffsetMovesTheRenderedTexture) {
    // A 1x2 texture, red above blue, drawn over the whole 1x2 view; half a texture length of scroll swaps them.
    platform::Image img(1, 2);
    img.At(0, 0) = {255, 0, 0, 255};
    img.At(0, 1) = {0, 0, 255, 255};
    ASSERT_EQ(platform::PngFile::Write(dir / "halves.png", img).GetMessage(), "");
    engine->GetTime().SetFrameDelta(0.5f);
    // An orthographic size of 1 makes the view 2 units high and, at this aspect, 1 unit wide, so
    // each texel covers one pixel. The repeat wrap matters: with the offset at 0.5, one row
    // samples at 0.75 and the other at 1.25, which has to come round to 0.25.
    LoadScene(WriteScene("scene.json", R"({"display": {"width": 1, "height": 2}, "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1}]},
        {"name": "Sky", "components": [
          {"type": "SpriteRenderer", "sprite": {"texture": {"path": "halves.png", "wrap": "repeat"}, "pixelsPerUnit": 1},
           "sharedMaterial": {"texture": "halves.png"}},
          {"type": "Background", "speed": 0.5}]}]})"));
    Frame();  // game time 0.5: offset 0.25
    Frame();  // game time 1.0: offset 0.5
    EXPECT_EQ(Offset("Sky"), (Vector2{0.0f, 0.5f}));
    const platform::Image& frame = engine->GetFrameImage();
    EXPECT_EQ(frame.At(0, 0), (platform::Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(frame.At(0, 1), (platform::Rgba8{255, 0, 0, 255}));
}

TEST_F(Behaviours, BulletLaunchesAlongItsUpDirectionEachTimeItIsEnabled) {
    engine->GetTime().SetFrameDelta(0.02f);
    // A turn of -90 degrees about z points the object's up along +x. "Shot" names no speed, so it
    // relies on the default of 10.
    Load(R"({"name": "Shot", "rotation": [0, 0, -90], "components": [{"type": "Rigidbody"}, {"type": "Bullet"}]},
            {"name": "Still", "components": [{"type": "Rigidbody", "velocity": [1, 2, 3]}, {"type": "Bullet", "speed": 0}]},
            {"name": "NoBody", "components": [{"type": "Bullet"}]})",
         R"("time": {"fixedStep": 0.02}, )");
    auto* body = Object("Shot").GetComponent<platform::Rigidbody>();
    // No frame has run yet, so the launch must already have happened while the scene was loading.
    EXPECT_NEAR(body->velocity.x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->velocity.y, 0.0f, 1e-5f);
    Frames(50);  // one second
    // Fifty frames of 0.02 s at 10 units per second make 10 units.
    EXPECT_NEAR(Object("Shot").GetTransform().GetPosition().x, 10.0f, 1e-3f);
    // Speed 0 still launches: it overwrites the velocity [1, 2, 3] from the scene with zero.
    EXPECT_EQ(Object("Still").GetComponent<platform::Rigidbody>()->velocity, Vector3::Zero());

    // Back from the pool, turned to face up: relaunched at full speed along +y.
    body->velocity = {0, 0, 0};
    // The turn is made while the object is inactive, so enabling it has to read the direction
    // afresh. The velocity is checked without running a frame, so the relaunch happens within
    // SetActive(true).
    Object("Shot").SetActive(false);
    Object("Shot").GetTransform().SetEulerAngles({0, 0, 0});
    Object("Shot").SetActive(true);
    EXPECT_NEAR(body->velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->velocity.y, 10.0f, 1e-5f);
}

TEST_F(Behaviours, RotateTurnsAboutTheObjectsOwnAxes) {
    engine->GetTime().SetFrameDelta(0.25f);
    Load(R"({"name": "Spin", "rotation": [90, 0, 0], "components": [{"type": "Rotate", "m_RotationSpeed": [0, 0, 90]}]})");
    Frames(4);  // one second: a quarter turn about the own z axis
    // The turn about the object's own axis stands on the right of the product. The other order
    // would turn it about the world's z axis.
    const platform::Quaternion expected =
        platform::Quaternion::Euler(90, 0, 0) * platform::Quaternion::Euler(0, 0, 90);
    const platform::Quaternion q = Object("Spin").GetTransform().GetLocalRotation();
    const float dot = q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w;
    // q and -q describe the same rotation, so the absolute value of the dot product is compared
    // with 1, not the components with each other.
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
    // Tipped forward, its up pointed along world +z; a quarter turn about its own z (world -y) brings
    // it to world -x. A turn about the world's z would have left it along +z.
    const Vector3 up = Object("Spin").GetTransform().GetUp();
    EXPECT_NEAR(up.x, -1.0f, 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f);

    engine->GetTime().SetTimeScale(0.0f);
    Frames(3);
    // Compared exactly, not within a tolerance: at time scale 0 the rotation must not even pick up
    // a rounding error.
    EXPECT_EQ(Object("Spin").GetTransform().GetLocalRotation(), q);
}

TEST_F(Behaviours, FrameRateAndTimeScaleAreSetAtStart) {
    Load(R"({"name": "Setup", "components": [{"type": "TargetFrameRate"}, {"type": "QuickResetTimescale"},
                                            {"type": "IncrementRenderQueue"}, {"type": "TrackMouseMovement"}]})",
         R"("time": {"timeScale": 0.5, "targetFrameRate": 30}, )");
    // The scene's own value still holds after loading. The components replace it during the first
    // frame, where the time scale also goes from 0.5 to 1.
    EXPECT_EQ(engine->GetTime().GetTargetFrameRate(), 30);
    Frame();
    EXPECT_EQ(engine->GetTime().GetTargetFrameRate(), 60);
    EXPECT_EQ(engine->GetTime().GetTimeScale(), 1.0f);
}

TEST_F(Behaviours, TxtImportFillsTheUITextAndDumpsShowIt) {
    // The file begins with a UTF-8 byte order mark, which must not reach the text, while the line
    // break must be kept.
    dir.Write("hello.txt", "\xEF\xBB\xBFHello,\nworld");
    dir.Write("empty.txt", "");
    // An empty file and an absent asset differ: the first clears the text, the second leaves
    // "kept" in place. "NoUI" has nowhere to put its text and must simply run through the frame.
    Load(R"({"name": "Hello", "components": [{"type": "UIText", "text": "old"}, {"type": "TxtImport", "TextToUse": "hello.txt"}]},
            {"name": "Empty", "components": [{"type": "UIText", "text": "old"}, {"type": "TxtImport", "TextToUse": "empty.txt"}]},
            {"name": "NoText", "components": [{"type": "UIText", "text": "kept"}, {"type": "TxtImport"}]},
            {"name": "NoUI", "components": [{"type": "TxtImport", "TextToUse": "hello.txt"}]})");
    Frame();
    EXPECT_EQ(Object("Hello").GetComponent<platform::UIText>()->text, "Hello,\nworld");
    EXPECT_EQ(Object("Empty").GetComponent<platform::UIText>()->text, "");
    EXPECT_EQ(Object("NoText").GetComponent<platform::UIText>()->text, "kept");

    const auto dump = platform::SceneDump::Dump(*engine, registry).dump();
    EXPECT_NE(dump.find(R"("text":"Hello,\nworld")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("TextToUse":"hello.txt")"), std::string::npos);
    // The dump gives the reference to the text component as the name of its object, not as the
    // text it shows.
    EXPECT_NE(dump.find(R"("UIText":"Hello")"), std::string::npos);
}

TEST_F(Behaviours, MissingTextAssetIsReportedWithItsPointer) {
    const std::string scene = WriteScene(
        "bad.json", R"({"objects": [{"name": "T", "components": [{"type": "TxtImport", "TextToUse": "nope.txt"}]}]})");
    // Calls the loader directly to get at the diagnostics, which are compared whole: file, pointer
    // and message.
    const platform::SceneLoadResult r = platform::SceneLoader::Load(*engine, registry, scene);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].ToString(), scene + ": /objects/0/components/0/TextToUse: asset file \"nope.txt\" not found");
}

} // namespace
