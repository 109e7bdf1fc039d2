// The load context's per-load state: scratch objects by type and commit hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/LoadContext.h"
#include "platform/data/Registry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

struct Rig {
    Engine engine;
    Registry registry;
    // The scene is built from the engine, so the engine must be declared above it: members are
    // made in declaration order and destroyed in reverse.
    Scene scene{engine, "s"};
};

struct Counter {
    int32_t n = 0;
};

struct Tracked {
    // Counts the living objects, which lets the test see when a scratch object is made and when it
    // goes.
    static inline int32_t alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};

TEST(LoadContext, ScratchIsOnePerTypeMadeOnFirstUseAndGoesWithTheContext) {
    Rig rig;
    {
        LoadContext ctx("s.json", ".", rig.scene, rig.registry);
        EXPECT_EQ(Tracked::alive, 0);
        ctx.Scratch<Tracked>();
        ctx.Scratch<Tracked>();
        // Two requests have made one object, and none existed before the first.
        EXPECT_EQ(Tracked::alive, 1);
        ++ctx.Scratch<Counter>().n;
        ++ctx.Scratch<Counter>().n;
        EXPECT_EQ(ctx.Scratch<Counter>().n, 2);
        LoadContext other("t.json", ".", rig.scene, rig.registry);
        // A second context starts from its own fresh counter, although the scene and registry are
        // shared.
        EXPECT_EQ(other.Scratch<Counter>().n, 0);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(LoadContext, CommitHooksRunInOrderOnlyForAFileWithoutErrors) {
    Rig rig;
    std::vector<std::string> ran;
    LoadContext clean("s.json", ".", rig.scene, rig.registry);
    clean.OnCommit([&ran] { ran.push_back("first"); });
    // A warning between the two hooks must not stop the commit; only an error does.
    clean.Warning("/x", "odd but fine");
    clean.OnCommit([&ran] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    clean.Commit();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    ran.clear();
    LoadContext refused("s.json", ".", rig.scene, rig.registry);
    refused.OnCommit([&ran] { ran.push_back("first"); });
    refused.Error("/y", "wrong");
    // Commit may still be called after an error, but then it runs none of the hooks, even one
    // added before the error.
    refused.Commit();
    EXPECT_TRUE(ran.empty());
}

} // namespace
