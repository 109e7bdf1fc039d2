// The camera demo scene: wide tracking shot, cut to the close camera, its animation into perspective, and the
// cut back, at 30 frames per second.
#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using platform::Camera;

TEST(CameraDemoScene, TracksCutsAnimatesAndCutsBack) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    auto loaded = platform::SceneLoader::Load(engine, registry, SHMUP_SOURCE_DIR "/scenes/demo/cameras.json");
    ASSERT_TRUE(loaded.scene) << (loaded.diagnostics.empty() ? "" : loaded.diagnostics[0].ToString());
    engine.SetScene(std::move(loaded.scene));
    engine.GetTime().SetFrameDelta(1.0f / 32.0f);
    platform::Scene& scene = engine.GetScene();
    Camera* wide = scene.FindObject("Track Camera")->GetComponent<Camera>();
    Camera* close = scene.FindObject("Close Camera")->GetComponent<Camera>();
    auto* director = scene.FindObject("Director")->GetComponent<platform::StateMachine>();

    for (int i = 0; i < 64; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(Camera::GetMain(scene), wide);
    EXPECT_GT(wide->orthographicSize, 1.5f);  // the ships drift apart: the wide shot widens past its minimum
    for (int i = 0; i < 80; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(director->GetActiveStateName(), "Close");
    EXPECT_EQ(Camera::GetMain(scene), close);
    EXPECT_FALSE(wide->IsEnabled());
    EXPECT_TRUE(close->HasProjectionOverride());
    EXPECT_LT(close->GetProjectionMatrix().At(3, 2), -0.5f);  // 0 when orthographic, -1 in perspective
    EXPECT_TRUE(close->orthographic);
    for (int i = 0; i < 160; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(Camera::GetMain(scene), wide);
    EXPECT_FALSE(close->IsEnabled());
    EXPECT_TRUE(engine.GetLog().GetLines().empty());
}
