// The demo level as shipped: its music loads, plays its intro and wraps at the loop end.
#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"

TEST(MusicDemoScene, PlaysItsIntroAndWrapsAtTheLoopEnd) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    auto loaded = platform::SceneLoader::Load(engine, registry, SHMUP_SOURCE_DIR "/scenes/demo/demo.json");
    ASSERT_TRUE(loaded.scene) << loaded.diagnostics[0].ToString();
    engine.SetScene(std::move(loaded.scene));
    engine.GetTime().SetFrameDelta(0.5f);  // 8000 frames of the 16 kHz music per engine frame
    platform::MusicPlayer& player = platform::MusicPlayer::Shared(engine);
    for (int i = 0; i < 6; ++i) {
        engine.RunFrame();
    }
    // 48000 frames played: the intro and the loop once; the loop start plays next, the coda never.
    EXPECT_EQ(player.GetPosition(), 16000);
    engine.RunFrame();
    EXPECT_EQ(player.GetPosition(), 24000);
    EXPECT_EQ(player.GetState(), platform::MusicState::Playing);
    EXPECT_EQ(player.GetDefaultFadeLength(), 0.5f);
}

TEST(MusicDemoScene, ReloadingTheStageKeepsOneMusicAndMenuAndTheMusicPlaysOn) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    platform::SceneLoader::InstallSceneFactory(engine, registry);
    const std::string stage = SHMUP_SOURCE_DIR "/scenes/demo/demo.json";
    auto loaded = platform::SceneLoader::Load(engine, registry, stage);
    ASSERT_TRUE(loaded.scene) << loaded.diagnostics[0].ToString();
    engine.SetScene(std::move(loaded.scene));
    engine.GetTime().SetFrameDelta(0.25f);  // 4000 frames of the 16 kHz music per engine frame
    engine.RunFrame();
    engine.RunFrame();
    platform::MusicPlayer& player = platform::MusicPlayer::Shared(engine);
    ASSERT_EQ(player.GetPosition(), 8000);
    for (int reload = 0; reload < 10; ++reload) {
        engine.RequestSceneLoad(stage);
        engine.RunFrame();
    }
    int music = 0;
    int menus = 0;
    for (platform::SceneObject* o : engine.GetScene().GetObjects()) {
        music += o->GetName() == "Music";
        menus += o->GetName() == "Menu";
    }
    EXPECT_EQ(music, 1);
    EXPECT_EQ(menus, 1);
    // Never restarted by a reloaded copy: 12 frames of 4000, wrapped once at the loop end (48000 to 16000).
    EXPECT_EQ(player.GetPosition(), 16000);
}
