// ObjectPool: warm-up at load, spawns that allocate nothing, reuse with the behaviours told, growth to the
// maximum and one warning beyond it; the bad set-ups `check` refuses.

#include "platform/spawning/ObjectPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../support/CountingNew.h"
#include "../support/EngineFixture.h"
#include "app/Runner.h"
#include "platform/fsm/StateMachine.h"
#include "platform/scene/Scene.h"

namespace {

class ObjectPools : public testsupport::EngineFixture {
protected:
    platform::ObjectPool& LoadPool(const std::string& poolFields) {
        dir.Write("prefabs/shot.json", R"({"name": "Shot", "components": [{"type": "Rotate"}],
            "children": [{"name": "Trail", "components": [{"type": "Background", "speed": 2}]}]})");
        LoadScene(WriteScene("scene.json", R"({"objects": [{"name": "Shots", "components": [
            {"type": "ObjectPool", "prefab": "prefabs/shot.json", )" + poolFields + "}]}]}"));
        return *engine->GetScene().FindObject("Shots")->GetComponent<platform::ObjectPool>();
    }
    int32_t CountNamed(const std::string& name, bool active) const {
        int32_t n = 0;
        for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
            n += o->GetName() == name && o->IsActiveInHierarchy() == active ? 1 : 0;
        }
        return n;
    }
};

// Records its hooks into a shared trace, while it has one (the engine outlives a test's local trace).
struct Probe : platform::Behaviour {
    std::vector<std::string>* trace = nullptr;
    void Note(const char* hook) {
        if (trace) {
            trace->push_back(hook);
        }
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnSpawn() override { Note("spawn"); }
    void OnDespawn() override { Note("despawn"); }
};

// Traces its hooks under its name; may destroy another behaviour when spawned.
struct NamedProbe : platform::Behaviour {
    std::vector<std::string>* trace = nullptr;
    std::string name;
    platform::Behaviour* victim = nullptr;
    void Note(const char* hook) { trace->push_back(name + "." + hook); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnSpawn() override {
        Note("spawn");
        if (victim) {
            GetScene().Destroy(victim);
            victim = nullptr;
        }
    }
    void OnDespawn() override { Note("despawn"); }
};

} // namespace

TEST_F(ObjectPools, SpawnsTellTheBehavioursTheInstanceHasNowNotThoseItHadBefore) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
    Frame();
    platform::SceneObject* shot = engine->GetScene().FindObject("Shot");
    ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);  // the instance's behaviours as loaded, seen once
    ASSERT_TRUE(pool.Despawn(*shot));
    std::vector<std::string> trace;
    const auto add = [&](platform::SceneObject* o, const std::string& name) {
        auto* p = o->AddComponent<NamedProbe>();
        p->trace = &trace;
        p->name = name;
        return p;
    };
    NamedProbe* gone = add(shot, "gone");
    engine->GetScene().Destroy(gone);
    NamedProbe* a = add(shot->GetChild(0), "a");
    NamedProbe* b = add(engine->GetScene().CreateObject("Extra", shot->GetChild(0)), "b");
    ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
    ASSERT_TRUE(pool.Despawn(*shot));
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enable", "b.enable", "a.spawn", "b.spawn", "a.despawn", "b.despawn",
                                               "a.disable", "b.disable"}));
    // A hook that changes the tree on the way: the behaviour it destroyed is not told of the spawn.
    trace.clear();
    a->victim = b;
    ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
    ASSERT_TRUE(pool.Despawn(*shot));
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enable", "b.enable", "a.spawn", "b.disable", "a.despawn",
                                               "a.disable"}));
    a->trace = nullptr;
}

// A warm instance is switched through the plan its mark keeps: what changed below the root since that plan
// was made (while the instance was idle or out), and the parent it is spawned under, must still count.
TEST_F(ObjectPools, ASpawnSeesWhatChangedBelowTheRootAndAboveIt) {
    struct Case {
        const char* name;
        std::function<void(platform::SceneObject& shot, platform::SceneObject& holder)> change;
        bool underHolder;  // spawned below Holder/Inner
        bool rootOn, trailOn;  // IsActiveAndEnabled of the Rotate (root) and the Background (child)
    };
    const auto behaviour = [](platform::SceneObject& o) { return o.GetComponent<platform::Behaviour>(); };
    const std::vector<Case> cases = {
        {"nothing changed", [](auto&, auto&) {}, false, true, true},
        {"child deactivated", [](auto& shot, auto&) { shot.GetChild(0)->SetActive(false); }, false, true, false},
        {"child deactivated and back",
         [](auto& shot, auto&) {
             shot.GetChild(0)->SetActive(false);
             shot.GetChild(0)->SetActive(true);
         },
         false, true, true},
        {"root's behaviour disabled", [&](auto& shot, auto&) { behaviour(shot)->SetEnabled(false); }, false, false,
         true},
        {"child's behaviour disabled", [&](auto& shot, auto&) { behaviour(*shot.GetChild(0))->SetEnabled(false); },
         false, true, false},
        {"root's own flag switched by someone else",
         [](auto& shot, auto&) { shot.SetActive(!shot.IsActiveSelf()); }, false, true, true},
        {"under an active parent", [](auto&, auto&) {}, true, true, true},
        {"under a parent whose parent is inactive", [](auto&, auto& holder) { holder.SetActive(false); }, true, false,
         false},
    };
    for (const Case& c : cases) {
        for (const bool whileOut : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (whileOut ? ", while out" : ", while idle"));
            Restart();
            platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
            Frame();
            platform::Scene& scene = engine->GetScene();
            platform::SceneObject& holder = *scene.CreateObject("Holder");
            platform::SceneObject* inner = scene.CreateObject("Inner", &holder);
            platform::SceneObject* shot = pool.Spawn({0, 0, 0});  // the plan is made here and holds after
            ASSERT_NE(shot, nullptr);
            ASSERT_TRUE(pool.Despawn(*shot));
            ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
            if (!whileOut) {
                ASSERT_TRUE(pool.Despawn(*shot));
            }
            c.change(*shot, holder);
            if (whileOut) {
                ASSERT_TRUE(pool.Despawn(*shot));
            }
            ASSERT_EQ(pool.Spawn({0, 0, 0}, platform::Quaternion::Identity(), c.underHolder ? inner : nullptr), shot);
            EXPECT_EQ(behaviour(*shot)->IsActiveAndEnabled(), c.rootOn);
            EXPECT_EQ(behaviour(*shot->GetChild(0))->IsActiveAndEnabled(), c.trailOn);
            holder.SetActive(true);  // what an ancestor kept off follows it
            EXPECT_EQ(behaviour(*shot)->IsActiveAndEnabled(), behaviour(*shot)->IsEnabled());
            ASSERT_TRUE(pool.Despawn(*shot));
            EXPECT_EQ(shot->GetParent(), nullptr);  // a root again, also when its plan was made below a parent
            EXPECT_FALSE(behaviour(*shot)->IsActiveAndEnabled());
            EXPECT_FALSE(behaviour(*shot->GetChild(0))->IsActiveAndEnabled());
        }
    }
}

// A hook that deactivates part of the instance while it is being switched on: the behaviours there stay off,
// at this spawn and the next.
TEST_F(ObjectPools, AnEnableHookThatDeactivatesAChildKeepsItsBehavioursOff) {
    struct Switcher : platform::Behaviour {
        void OnEnable() override { GetSceneObject().GetChild(0)->SetActive(false); }
    };
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
    Frame();
    platform::SceneObject* shot = engine->GetScene().FindObject("Shot");
    platform::Behaviour* trail = shot->GetChild(0)->GetComponent<platform::Behaviour>();
    ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
    ASSERT_TRUE(pool.Despawn(*shot));
    shot->AddComponent<Switcher>();
    for (int spawn = 0; spawn < 2; ++spawn) {
        SCOPED_TRACE(spawn);
        ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
        EXPECT_FALSE(trail->IsActiveAndEnabled());
        EXPECT_TRUE(shot->GetComponent<platform::Behaviour>()->IsActiveAndEnabled());
        ASSERT_TRUE(pool.Despawn(*shot));
        shot->GetChild(0)->SetActive(true);
    }
}

TEST_F(ObjectPools, AWarmPoolSpawnsAndDespawnsWithoutAllocating) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 200, "maxCount": 200)");
    EXPECT_EQ(pool.GetCount(), 200);
    EXPECT_EQ(CountNamed("Shot", false), 200);  // made at load, inactive
    EXPECT_EQ(CountNamed("Shot", true), 0);
    Frame();
    std::vector<platform::SceneObject*> out;
    out.reserve(200);
    // The first round settles capacities; the second must allocate nothing.
    for (int round = 0; round < 2; ++round) {
        const int64_t before = testsupport::AllocationCount();
        for (int i = 0; i < 200; ++i) {
            out.push_back(pool.Spawn({static_cast<float>(i), 1, 0}));
        }
        for (platform::SceneObject* o : out) {
            pool.Despawn(*o);
        }
        out.clear();
        if (round == 1) {
            EXPECT_EQ(testsupport::AllocationCount() - before, 0);
        }
    }
    EXPECT_EQ(pool.GetCount(), 200);
    EXPECT_EQ(pool.GetIdleCount(), 200);
}

TEST_F(ObjectPools, SpawnPlacesAndActivatesAndDespawnTellsTheBehavioursBeforeTheyAreDisabled) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
    Frame();
    std::vector<std::string> trace;
    platform::SceneObject* shot = engine->GetScene().FindObject("Shot");
    Probe* probe = shot->GetChild(0)->AddComponent<Probe>();
    probe->trace = &trace;
    platform::SceneObject* parent = engine->GetScene().FindObject("Shots");
    parent->GetTransform().SetPosition({10, 0, 0});
    ASSERT_EQ(pool.Spawn({1, 2, 0}, platform::Quaternion::Euler(0, 0, 90), parent), shot);
    EXPECT_EQ(shot->GetParent(), parent);
    EXPECT_EQ(shot->GetTransform().GetPosition(), (platform::Vector3{1, 2, 0}));
    EXPECT_TRUE(shot->IsActiveInHierarchy());
    EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);  // the only one is out
    EXPECT_TRUE(pool.Despawn(*shot));
    EXPECT_FALSE(pool.Despawn(*shot));  // already back
    EXPECT_EQ(shot->GetParent(), nullptr);
    EXPECT_FALSE(shot->IsActiveSelf());
    EXPECT_EQ(pool.Spawn({0, 0, 0}), shot);  // the same object again
    EXPECT_EQ(trace, (std::vector<std::string>{"enable", "spawn", "despawn", "disable", "enable", "spawn"}));
    probe->trace = nullptr;
}

TEST_F(ObjectPools, AStateMachineOfARespawnedInstanceStartsOverInItsStartState) {
    // The shot lives two frames, then sends itself back; each spawn must live its two frames again.
    dir.Write("prefabs/shot.json", R"({"name": "Shot", "components": [{"type": "StateMachine", "name": "Life",
        "variables": {"frames": {"type": "int", "value": 0}},
        "states": [{"name": "Fly", "actions": [{"type": "AddInt", "variable": {"var": "frames"}, "add": 1,
                                                 "everyFrame": true},
                                                {"type": "IntCompare", "value": {"var": "frames"}, "compareTo": 2,
                                                 "greaterThan": "OLD", "everyFrame": true}],
                    "transitions": {"OLD": "Gone"}},
                   {"name": "Gone", "actions": [{"type": "SetInt", "variable": {"var": "frames"}, "value": 0},
                                                {"type": "Despawn"}]}]}]})");
    LoadScene(WriteScene("scene.json", R"({"objects": [{"name": "Shots", "components": [
        {"type": "ObjectPool", "prefab": "prefabs/shot.json", "initialCount": 1, "maxCount": 1}]}]})"));
    platform::ObjectPool& pool = *engine->GetScene().FindObject("Shots")->GetComponent<platform::ObjectPool>();
    Frame();
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        platform::SceneObject* shot = pool.Spawn({0, 0, 0});
        ASSERT_NE(shot, nullptr);
        auto* machine = shot->GetComponent<platform::StateMachine>();
        // The first spawn starts the machine in the next frame's Start; a respawn enters the start state at once.
        EXPECT_EQ(machine->GetActiveStateName(), life == 0 ? "" : "Fly");
        int frames = 0;
        while (shot->IsActiveSelf() && frames < 10) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, life == 0 ? 3 : 2);  // the entry counts 1; the third count is too old
        EXPECT_EQ(machine->GetActiveStateName(), "Gone");
        EXPECT_EQ(pool.GetIdleCount(), 1);
    }
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
}

TEST_F(ObjectPools, AnIdleInstanceDestroyedBySomeoneElseIsNeverSpawned) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 3, "growBy": 1, "maxCount": 3)");
    Frame();
    std::vector<platform::SceneObject*> shots;
    for (int i = 0; i < 3; ++i) {
        shots.push_back(pool.Spawn({0, 0, 0}));
    }
    for (platform::SceneObject* o : shots) {
        ASSERT_TRUE(pool.Despawn(*o));
    }
    engine->GetScene().Destroy(shots[1]);  // idle, in the middle of the list
    Frame();                               // and its memory gone
    EXPECT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetIdleCount(), 2);
    EXPECT_EQ(pool.Spawn({0, 0, 0}), shots[2]);
    EXPECT_EQ(pool.Spawn({0, 0, 0}), shots[0]);
    EXPECT_NE(pool.Spawn({0, 0, 0}), nullptr);  // grown back to the maximum
    EXPECT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
}

// Despawn takes back only a live instance of its own that is out, also when everything else would let it
// only set flags.
TEST_F(ObjectPools, DespawnRefusesAnythingButItsOwnInstancesThatAreOut) {
    struct Case {
        const char* name;
        std::function<platform::SceneObject*(platform::ObjectPool& pool, platform::SceneObject& shot)> target;
        int32_t spawnedAfter;
    };
    const std::vector<Case> cases = {
        {"an instance destroyed while out",
         [&](auto&, auto& shot) {
             engine->GetScene().Destroy(&shot);
             return &shot;
         },
         0},
        {"an instance of a destroyed pool",
         [&](auto& pool, auto& shot) {
             engine->GetScene().Destroy(&pool);
             return &shot;
         },
         1},
        {"an object no pool made", [&](auto&, auto&) { return engine->GetScene().FindObject("Shots"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
        Frame();
        platform::SceneObject* shot = pool.Spawn({0, 0, 0});
        ASSERT_NE(shot, nullptr);
        ASSERT_TRUE(pool.Despawn(*shot));
        ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);  // through the plan made by the first spawn
        platform::SceneObject* target = c.target(pool, *shot);
        EXPECT_FALSE(pool.Despawn(*target));
        EXPECT_FALSE(platform::ObjectPool::DespawnAny(*target));
        EXPECT_EQ(pool.GetSpawnedCount(), c.spawnedAfter);
        EXPECT_EQ(pool.GetIdleCount(), 0);
    }
}

// A hook that destroys the pool during a spawn leaves the instance out for good: it was listed again after
// the pool went, so only the pool's own state can refuse the despawn.
TEST_F(ObjectPools, AnInstanceWhosePoolWentDuringItsSpawnIsNotTakenBack) {
    struct PoolBreaker : platform::Behaviour {
        platform::ObjectPool* pool = nullptr;
        void OnEnable() override {
            if (pool) {
                GetScene().Destroy(pool);
                pool = nullptr;
            }
        }
    };
    // Sends its instance back from OnSpawn, through the pool it was given (which is destroyed by then).
    struct SendsBack : platform::Behaviour {
        platform::ObjectPool* pool = nullptr;
        bool sentBack = false;
        void OnSpawn() override {
            if (pool) {
                sentBack = pool->Despawn(GetSceneObject());
                pool = nullptr;
            }
        }
    };
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 1, "maxCount": 1)");
    Frame();
    platform::SceneObject* shot = pool.Spawn({0, 0, 0});
    ASSERT_NE(shot, nullptr);
    auto* breaker = shot->AddComponent<PoolBreaker>();
    auto* sender = shot->AddComponent<SendsBack>();
    ASSERT_TRUE(pool.Despawn(*shot));
    breaker->pool = &pool;
    sender->pool = &pool;
    ASSERT_EQ(pool.Spawn({0, 0, 0}), shot);
    ASSERT_TRUE(pool.IsDestroyed());
    EXPECT_FALSE(sender->sentBack) << "taken back by its destroyed pool during its own spawn";
    EXPECT_FALSE(pool.Despawn(*shot));
    EXPECT_FALSE(platform::ObjectPool::DespawnAny(*shot));
    EXPECT_TRUE(shot->IsActiveSelf());
    EXPECT_EQ(pool.GetIdleCount(), 0);
}

// An instance that its own OnDisable destroys while it is despawned is gone, not idle: the next spawns never
// see it, and nothing reads it once its memory is freed.
TEST_F(ObjectPools, AnInstanceDestroyedByItsOwnDisableHookIsNotGivenBack) {
    struct EndsOnDisable : platform::Behaviour {
        bool armed = false;
        void OnDisable() override {
            if (armed) {
                armed = false;
                GetScene().Destroy(&GetSceneObject());
            }
        }
    };
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 2, "growBy": 1, "maxCount": 2)");
    Frame();
    platform::SceneObject* shot = pool.Spawn({0, 0, 0});
    ASSERT_NE(shot, nullptr);
    shot->AddComponent<EndsOnDisable>()->armed = true;
    EXPECT_TRUE(pool.Despawn(*shot));
    EXPECT_TRUE(shot->IsDestroyed());
    EXPECT_EQ(pool.GetSpawnedCount(), 0);
    EXPECT_EQ(pool.GetIdleCount(), 1);
    EXPECT_EQ(pool.GetCount(), 1);
    Frame();  // its memory goes now
    platform::SceneObject* a = pool.Spawn({0, 0, 0});
    platform::SceneObject* b = pool.Spawn({0, 0, 0});  // made anew: the pool grows back to its maximum
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.GetSpawnedCount(), 2);
}

TEST_F(ObjectPools, ADespawnHookThatEndsItsOwnInstanceLeavesNothingGivenBackTwice) {
    // Ends its own instance from OnDespawn, once: destroys it, or despawns it again from inside.
    struct SelfEnder : platform::Behaviour {
        bool destroy = false;
        bool done = false;
        void OnDespawn() override {
            if (done) {
                return;
            }
            done = true;
            if (destroy) {
                GetScene().Destroy(&GetSceneObject());
            } else {
                EXPECT_TRUE(platform::ObjectPool::DespawnAny(GetSceneObject()));
            }
        }
    };
    struct Case {
        const char* name;
        bool destroy;
        int32_t idleAfter;
    };
    for (const Case& c : {Case{"destroyed by its own hook", true, 0}, Case{"despawned again by its own hook", false, 1}}) {
        SCOPED_TRACE(c.name);
        Restart();
        platform::ObjectPool& pool = LoadPool(R"("initialCount": 2, "maxCount": 2)");
        Frame();
        platform::SceneObject* shot = pool.Spawn({0, 0, 0});
        ASSERT_NE(shot, nullptr);
        shot->AddComponent<SelfEnder>()->destroy = c.destroy;
        EXPECT_TRUE(pool.Despawn(*shot));
        EXPECT_EQ(pool.GetSpawnedCount(), 0);
        EXPECT_EQ(pool.GetIdleCount(), c.idleAfter + 1);
        Frame();  // a destroyed instance's memory goes now
        platform::SceneObject* a = pool.Spawn({0, 0, 0});
        platform::SceneObject* b = pool.Spawn({0, 0, 0});
        EXPECT_NE(a, nullptr);
        EXPECT_NE(a, b) << "one instance was given back twice";
        EXPECT_EQ(pool.GetSpawnedCount(), c.idleAfter + 1);
    }
}

// An instance whose OnDespawn destroys its pool goes with the pool's idle ones: it is not left behind as an
// idle instance that nothing will ever spawn or destroy.
TEST_F(ObjectPools, AnInstanceWhosePoolWentDuringItsDespawnGoesWithIt) {
    struct PoolBreaker : platform::Behaviour {
        platform::ObjectPool* pool = nullptr;
        void OnDespawn() override {
            if (pool) {
                GetScene().Destroy(pool);
                pool = nullptr;
            }
        }
    };
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 2, "maxCount": 2)");
    Frame();
    platform::SceneObject* shot = pool.Spawn({0, 0, 0});
    ASSERT_NE(shot, nullptr);
    shot->AddComponent<PoolBreaker>()->pool = &pool;
    EXPECT_TRUE(pool.Despawn(*shot));
    EXPECT_TRUE(shot->IsDestroyed());
    EXPECT_EQ(pool.GetIdleCount(), 0);
    EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
    Frame();
    EXPECT_EQ(CountNamed("Shot", false) + CountNamed("Shot", true), 0);
}

// Instances lost and made again, many times over: the idle list keeps room for every live instance, and
// every spawn and despawn still gives the right instance.
TEST_F(ObjectPools, InstancesLostAndMadeAgainKeepTheIdleListWhole) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 3, "growBy": 2, "maxCount": 4)");
    Frame();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<platform::SceneObject*> shots;
        while (platform::SceneObject* o = pool.Spawn({0, 0, 0})) {
            shots.push_back(o);
        }
        ASSERT_EQ(shots.size(), 4u);
        for (size_t i = 0; i < shots.size(); ++i) {
            if (i % 2 == 0) {
                EXPECT_TRUE(pool.Despawn(*shots[i]));
            }
        }
        engine->GetScene().Destroy(shots[1]);  // lost while out
        engine->GetScene().Destroy(shots[2]);  // lost while idle: a hole in the list
        EXPECT_TRUE(pool.Despawn(*shots[3]));
        Frame();
        EXPECT_EQ(pool.GetCount(), 2);
        EXPECT_EQ(pool.GetIdleCount(), 2);
        EXPECT_EQ(pool.GetSpawnedCount(), 0);
    }
}

TEST_F(ObjectPools, ADryPoolGrowsToItsMaximumThenRefusesWithOneWarning) {
    platform::ObjectPool& pool = LoadPool(R"("initialCount": 2, "growBy": 3, "maxCount": 6)");
    Frame();
    int spawned = 0;
    for (int i = 0; i < 9; ++i) {
        spawned += pool.Spawn({0, 0, 0}) ? 1 : 0;
    }
    EXPECT_EQ(spawned, 6);
    EXPECT_EQ(pool.GetCount(), 6);
    EXPECT_EQ(CountNamed("Shot", true), 6);
    EXPECT_EQ(CountNamed("Trail", true), 6);  // whole instances, never half of one
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{"ObjectPool on \"Shots\": maxCount: all 6 instances are out; spawns are "
                                        "refused until some come back"}));
}

// The warning names the field that stops the pool: growBy 0 below maxCount, maxCount once it is reached
// (whatever growBy is, raising it cannot help then).
TEST_F(ObjectPools, APoolThatDoesNotGrowSaysSoOnce) {
    const struct {
        const char* fields;
        int out;  ///< spawns that succeed
        const char* warning;
    } cases[] = {
        {R"("initialCount": 1)", 1,
         "growBy: the pool is dry and does not grow (1 instances are out)"},
        {R"("initialCount": 3, "maxCount": 3)", 3, "maxCount: all 3 instances are out"},
        {R"("initialCount": 3, "growBy": 0, "maxCount": 3)", 3, "maxCount: all 3 instances are out"},
        {R"("initialCount": 2, "growBy": 0, "maxCount": 3)", 2,
         "growBy: the pool is dry and does not grow (2 instances are out)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Restart();
        platform::ObjectPool& pool = LoadPool(c.fields);
        Frame();
        for (int i = 0; i < c.out; ++i) {
            EXPECT_NE(pool.Spawn({0, 0, 0}), nullptr);
        }
        EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
        EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
        EXPECT_EQ(Lines(platform::LogLevel::Warning),
                  (std::vector<std::string>{std::string("ObjectPool on \"Shots\": ") + c.warning +
                                            "; spawns are refused until some come back"}));
    }
}

TEST_F(ObjectPools, CheckRefusesBadPoolsWithTheirPointers) {
    dir.Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Rotate", "speed": 1}]})");
    dir.Write("prefabs/self.json", R"({"name": "Self", "components": [
        {"type": "ObjectPool", "prefab": "prefabs/self.json", "initialCount": 0}]})");
    const std::string scene = WriteScene("scene.json", R"({"objects": [{"name": "P", "components": [
        {"type": "ObjectPool", "prefab": "prefabs/missing.json"},
        {"type": "ObjectPool", "prefab": "prefabs/bad.json", "initialCount": 0},
        {"type": "ObjectPool", "prefab": "prefabs/bad.json", "initialCount": 5, "maxCount": 2, "growBy": -1},
        {"type": "ObjectPool", "prefab": "prefabs/self.json", "initialCount": 1},
        {"type": "ObjectPool", "growBy": -1}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string p = (dir.Path() / "prefabs").string();
    EXPECT_EQ(err.str(),
              scene + ": /objects/0/components/0/prefab: asset file \"prefabs/missing.json\" not found\n" +
                  scene + ": /objects/0/components/2/growBy: must be at least 0\n" +
                  scene + ": /objects/0/components/2/initialCount: initialCount (5) is more than maxCount (2)\n" +
                  scene + ": /objects/0/components/4/growBy: must be at least 0\n" +
                  // prefabs checked apart are checked once the scene is built, also beside bad counts
                  p + "/bad.json: /components/0/speed: unknown field \"speed\" of Rotate (used at " + scene +
                  ": /objects/0/components/1/prefab)\n" +
                  p + "/bad.json: /components/0/speed: unknown field \"speed\" of Rotate (used at " + scene +
                  ": /objects/0/components/2/prefab)\n" +
                  p + "/self.json: /components/0/prefab: prefab cycle: prefabs/self.json -> prefabs/self.json (used "
                  "at " + scene + ": /objects/0/components/3/prefab)\n" +
                  scene + ": /objects/0/components/4/prefab: ObjectPool: required field \"prefab\" is not set\n"
                  "8 problems found\n");
    EXPECT_TRUE(out.str().empty());
}
