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
