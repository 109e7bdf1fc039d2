// The shipped demo level: every stage passes `check`, and its scripted session reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Runner.h"
#include "platform/runtime/InputScript.h"

TEST(DemoLevel, EveryStageChecksAndTheSessionReads) {
    const std::filesystem::path folder = std::filesystem::path(SHMUP_SOURCE_DIR) / "scenes" / "demo";
    int stages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            std::ostringstream out, err;
            EXPECT_EQ(app::CheckScene(entry.path().string(), out, err), 0) << err.str();
            ++stages;
        }
    }
    EXPECT_EQ(stages, 5);
    platform::InputScript session;
    EXPECT_EQ(session.Load((folder / "demo.input").string()).GetMessage(), "");
    for (const auto& c : session.GetCommands()) {
        if (c.kind == platform::InputScript::Kind::Load) {
            EXPECT_TRUE(std::filesystem::exists(c.argument)) << c.argument;
        }
    }
}
