/*
 * Checks the order in which the scene calls behaviours and what creating, disabling, destroying
 * and moving objects does to it. Recorder and its relatives append "name.Hook" to a vector owned
 * by the test, which then compares the whole sequence, so a call too many fails as surely as a
 * missing one. TestWorld supplies the engine and scene, and Frames() drives the phases. Execution
 * order is set per type on the engine before behaviours are added. Further tests cover transform
 * arithmetic, change stamps and the log's line limit.
 */
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>

#include "../support/TestWorld.h"
#include "platform/scene/Ref.h"

using namespace platform;
using testsupport::TestWorld;

namespace {

// Overrides the hooks of all phases and notes each call. The vector is borrowed, not owned, and
// may be null: a default-built recorder takes part in the frame but writes nothing.
struct Recorder : Behaviour {
    Recorder() = default;
    Recorder(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void Note(const std::string& what) {
        if (calls) calls->push_back(name + "." + what);
    }
    void Start() override { Note("Start"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

Recorder* Add(SceneObject* o, std::vector<std::string>& calls, const std::string& name) {
    return o->AddComponent<Recorder>(&calls, name);
}

// Execution order is keyed by typeid, so recorders that should run earlier or later need types of
// their own, even with nothing added.
struct EarlyRecorder : Recorder {
    using Recorder::Recorder;
};
struct LateRecorder : Recorder {
    using Recorder::Recorder;
};

// Overrides only the late phase; the other phases need not call it.
struct LateOnly : Behaviour {
    // Must be set before the first frame, as LateUpdate uses it without a null check.
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void LateUpdate() override { calls->push_back(name + ".LateUpdate"); }
};
// Overrides nothing itself; it serves the compile-time check that inherited overrides are found.
struct DerivedRecorder : Recorder {};

// Spawns an earlier-running newcomer and destroys another behaviour from inside its Update.
struct Churner : Recorder {
    using Recorder::Recorder;
    Behaviour* victim = nullptr;
    void Update() override {
        // Noted first, so "c.Update" stands ahead of the calls that the destruction below sets
        // off.
        Recorder::Update();
        if (victim) {
            GetScene().Destroy(victim);
            // Cleared so that this happens in one frame only; later updates would otherwise pass
            // on a pointer to a destroyed behaviour.
            victim = nullptr;
            GetScene().CreateObject("spawned")->AddComponent<EarlyRecorder>(calls, "spawned");
        }
    }
};

} // namespace

TEST(Scene, PhasesCallOnlyTheHooksATypeOverrides) {
    using internal::OverriddenHooks;
    // The set of overridden hooks is known from the type at compile time, so a wrong result stops
    // the build rather than the run.
    static_assert(OverriddenHooks<Behaviour>() == 0);
    static_assert(OverriddenHooks<Recorder>() == internal::kAllHooks);
    static_assert(OverriddenHooks<DerivedRecorder>() == internal::kAllHooks, "an override in a base counts");
    static_assert(OverriddenHooks<LateOnly>() == internal::kLateUpdateHook);
    std::vector<std::string> calls;
    TestWorld w;
    auto* late = w.Object("L")->AddComponent<LateOnly>();
    late->calls = &calls;
    late->name = "late";
    Add(w.Object("A"), calls, "a");
    w.Frames(1);
    // LateOnly was created first and so leads in LateUpdate, but it adds no entry to the other
    // phases.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "late.LateUpdate", "a.LateUpdate"}));
}

TEST(Scene, HooksThatCreateAndDestroyKeepTheFrameOrder) {
    std::vector<std::string> calls;
    TestWorld w;
    // Types without a setting count as 0, so -5 puts the spawned recorder ahead of the churner
    // that creates it.
    w.engine.SetExecutionOrder(typeid(EarlyRecorder), -5);
    auto* churner = w.Object("C")->AddComponent<Churner>(&calls, "c");
    // Created after the churner and equal in order, so its Update is still to come when the
    // churner destroys it; the expected list has no "v.Update".
    Recorder* victim = Add(w.Object("V"), calls, "v");
    Add(w.Object("B"), calls, "b");
    churner->victim = victim;
    w.Frames(1);
    // The newcomer waits for the next frame; the victim is skipped at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "v.OnEnable", "b.OnEnable", "c.Start", "v.Start",
                                               "b.Start", "c.Update", "v.OnDisable", "v.OnDestroy",
                                               "spawned.OnEnable", "b.Update", "c.LateUpdate", "b.LateUpdate"}));
    calls.clear();
    w.Frames(1);
    // The newcomer got OnEnable at once but Start only here, and it now leads each phase. Enough
    // time has also built up for one fixed step, which the first frame did not have.
    EXPECT_EQ(calls, (std::vector<std::string>{"spawned.Start", "spawned.Update", "c.Update", "b.Update",
                                               "spawned.FixedUpdate", "c.FixedUpdate", "b.FixedUpdate",
                                               "spawned.LateUpdate", "c.LateUpdate", "b.LateUpdate"}));
}

// Random creation and destruction over many frames, against a model: every phase runs the live behaviours
// by (execution order, creation), lookups list them in creation order, and so do the scene's objects.
TEST(Scene, ChurnKeepsEveryOrderAgainstAModel) {
    // One behaviour and its object. The two flags are separate because destroying a behaviour
    // leaves its object in the scene, while destroying the object ends both.
    struct Entry {
        int order;
        int seq;
        std::string name;
        SceneObject* object;
        Behaviour* behaviour;
        bool alive = true;
        bool objectAlive = true;
    };
    std::vector<std::string> calls;
    TestWorld w;
    w.engine.SetExecutionOrder(typeid(EarlyRecorder), -5);
    w.engine.SetExecutionOrder(typeid(LateRecorder), 7);
    std::vector<Entry> model;
    uint32_t rng = 12345;
    // A small generator with a fixed start, so each run makes the same choices. Unsigned
    // arithmetic wraps at 32 bits by definition. The low 8 bits are dropped because they repeat
    // soonest in this kind of generator. The result lies in 0 to bound - 1, so bound must not be
    // 0.
    auto next = [&rng](uint32_t bound) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % bound;
    };
    int seq = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const uint32_t creates = next(40);
        for (uint32_t i = 0; i < creates; ++i) {
            // The running number doubles as the name, which makes names unique across frames and
            // lets the lists below be compared by name.
            const std::string name = std::to_string(seq);
            SceneObject* o = w.Object(name);
            Behaviour* b = nullptr;
            int order = 0;
            switch (next(3)) {
            case 0: b = o->AddComponent<EarlyRecorder>(&calls, name); order = -5; break;
            case 1: b = o->AddComponent<LateRecorder>(&calls, name); order = 7; break;
            default: b = Add(o, calls, name); break;
            }
            // Appending keeps the model in creation order; the comparisons below rely on that and
            // never sort by seq.
            model.push_back({order, seq++, name, o, b});
        }
        for (Entry& e : model) {
            // About a quarter of the live entries go, half of them with their object. New entries
            // are included, so some are destroyed before their first frame and must never show an
            // update.
            if (e.alive && next(4) == 0) {
                if (next(2) == 0) {
                    w.Scene().Destroy(e.object);
                    e.objectAlive = false;
                } else {
                    w.Scene().Destroy(static_cast<Component*>(e.behaviour));
                }
                e.alive = false;
            }
        }
        // Drops the OnEnable, OnDisable and OnDestroy notes made while creating and destroying, so
        // what follows comes from the frame.
        calls.clear();
        w.Frames(1);
        std::vector<const Entry*> live;
        for (const Entry& e : model) {
            if (e.alive) {
                live.push_back(&e);
            }
        }
        std::vector<std::string> updates;
        for (const std::string& c : calls) {
            // The dot is part of the match: "12.Update" yields "12", while "12.FixedUpdate" ends
            // in "dUpdate" and is passed over, as is "12.LateUpdate".
            if (c.size() > 7 && c.compare(c.size() - 7, 7, ".Update") == 0) {
                updates.push_back(c.substr(0, c.size() - 7));
            }
        }
        std::vector<const Entry*> byOrder = live;
        // Stable, so equal orders stay in creation order: names 0, 1, 2, 3 with orders 7, 0, -5, 0
        // become 2, 1, 3, 0. A plain sort could swap 1 and 3 and fail at random.
        std::stable_sort(byOrder.begin(), byOrder.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
        std::vector<std::string> expected;
        for (const Entry* e : byOrder) {
            expected.push_back(e->name);
        }
        ASSERT_EQ(updates, expected) << "frame " << frame;
        std::vector<std::string> found;
        for (Recorder* r : w.Scene().FindAll<Recorder>()) {
            found.push_back(r->name);
        }
        expected.clear();
        for (const Entry* e : live) {
            // FindAll<Recorder> is expected to return plain recorders only. The early and late
            // types derive from Recorder but are left out, and in this model order 0 marks the
            // plain ones.
            if (e->order == 0) {
                expected.push_back(e->name);
            }
        }
        ASSERT_EQ(found, expected) << "frame " << frame;
        std::vector<std::string> objects;
        for (SceneObject* o : w.Scene().GetObjects()) {
            objects.push_back(o->GetName());
        }
        expected.clear();
        // Goes by objectAlive, not alive: an object whose behaviour was destroyed alone must still
        // be listed.
        for (const Entry& e : model) {
            if (e.objectAlive) {
                expected.push_back(e.name);
            }
        }
        ASSERT_EQ(objects, expected) << "frame " << frame;
        // Objects whose only behaviour went are still scenery; forget them once gone for good.
        std::erase_if(model, [](const Entry& e) { return !e.objectAlive; });
    }
}

TEST(Scene, FrameRunsThePhasesInOrder) {
    std::vector<std::string> calls;  // outlives the world, whose teardown still records
    TestWorld w;
    w.engine.GetTime().SetFrameDelta(0.025f);  // one fixed step of 0.02 in the first frame
    Add(w.Object("A"), calls, "a");
    w.Frames(1);
    // The fixed step runs after Update and before LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.FixedUpdate", "a.LateUpdate"}));
}

TEST(Scene, EveryPhaseRunsInExecutionOrderWithTiesInSceneOrder) {
    std::vector<std::string> calls;
    TestWorld w;
    w.engine.GetTime().SetFrameDelta(0.025f);
    w.engine.SetExecutionOrder(typeid(EarlyRecorder), -5);
    w.engine.SetExecutionOrder(typeid(LateRecorder), 7);
    // Created in the order late, a, early, b, which differs from the run order, so a scene that
    // ignored execution order would fail.
    w.Object("1")->AddComponent<LateRecorder>(&calls, "late");
    Add(w.Object("2"), calls, "a");
    w.Object("3")->AddComponent<EarlyRecorder>(&calls, "early");
    Add(w.Object("4"), calls, "b");
    w.Frames(1);
    // OnEnable comes straight from AddComponent and therefore follows creation; the sorted order
    // starts with Start.
    std::vector<std::string> expected = {"late.OnEnable", "a.OnEnable", "early.OnEnable", "b.OnEnable"};
    for (const char* phase : {"Start", "Update", "FixedUpdate", "LateUpdate"}) {
        for (const char* who : {"early", "a", "b", "late"}) {
            expected.push_back(std::string(who) + "." + phase);
        }
    }
    EXPECT_EQ(calls, expected);

    // A newcomer that runs earlier takes its place from the next frame on (0.005 + 0.025 s: one fixed step).
    calls.clear();
    w.Object("5")->AddComponent<EarlyRecorder>(&calls, "early2");
    w.Frames(1);
    // The others have had their Start, so the newcomer's is the only one. Sharing order -5 with
    // "early" but created later, it runs second in each phase.
    expected = {"early2.OnEnable", "early2.Start"};
    for (const char* phase : {"Update", "FixedUpdate", "LateUpdate"}) {
        for (const char* who : {"early", "early2", "a", "b", "late"}) {
            expected.push_back(std::string(who) + "." + phase);
        }
    }
    EXPECT_EQ(calls, expected);
}

TEST(Scene, EnableAndDisableFollowTheEffectiveActiveState) {
    std::vector<std::string> calls;
    TestWorld w;
    SceneObject* parent = w.Object("P");
    SceneObject* child = w.Scene().CreateObject("C", parent);
    Recorder* r = Add(child, calls, "c");
    // No frame has run yet: OnEnable is called while the component is being added.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"}));
    parent->SetActive(false);
    r->SetEnabled(false);  // already inactive: no second OnDisable
    // The recorder is still disabled, so an active parent alone brings no OnEnable. That comes
    // with the next line, once both conditions hold.
    parent->SetActive(true);
    r->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST(Scene, DestroyedObjectsGoMissingAtOnce) {
    std::vector<std::string> calls;
    TestWorld w;
    SceneObject* parent = w.Object("P");
    SceneObject* child = w.Scene().CreateObject("C", parent);
    Recorder* r = Add(child, calls, "c");
    // References are taken before the destruction, because the raw pointers must not be used once
    // the frame has ended.
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> recorderRef(r);
    w.Scene().Destroy(parent);
    // Destroying the parent reaches the child's component too. References and lookups must drop it
    // now, although its memory is kept until the end of the frame.
    EXPECT_TRUE(parentRef.IsMissing());
    EXPECT_TRUE(recorderRef.IsMissing());
    EXPECT_EQ(w.Scene().FindFirstActive<Recorder>(), nullptr);
    EXPECT_TRUE(w.Scene().FindAll<Recorder>().empty());
    EXPECT_EQ(w.Scene().FindObject("C"), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    w.Frames(1);  // memory released at the end of the frame; nothing else runs
    EXPECT_EQ(calls.size(), 3u);
}

// One Destroy call takes down 20000 children. A teardown that searched the sibling list for each
// child could need about 20000 * 20000 / 2 = 200 million steps. The recorders have no vector and
// stay silent.
TEST(Scene, ManyObjectsDestroyedInOneFrame) {
    TestWorld w;
    SceneObject* root = w.Object("Root");
    for (int i = 0; i < 20000; ++i) {
        w.Scene().CreateObject("Child", root)->AddComponent<Recorder>();
    }
    w.Scene().Destroy(root);
    w.Frames(1);
    EXPECT_TRUE(w.Scene().GetObjects().empty());
    EXPECT_TRUE(w.Scene().GetBehaviours().empty());
}

TEST(Scene, SurvivorsMoveToTheNextSceneWithoutReenabling) {
    std::vector<std::string> calls;
    TestWorld w;
    SceneObject* keep = w.Object("Keep");
    keep->SetSurvivesSceneLoads(true);
    w.Scene().CreateObject("KeepChild", keep);
    Add(keep, calls, "k");
    Add(w.Object("Drop"), calls, "d");
    w.Frames(1);
    // Leaves just the calls caused by the scene change in the list.
    calls.clear();
    w.engine.SetScene(std::make_unique<Scene>(w.engine, "Next"));
    // The kept recorder must not appear: moving is neither a disable nor an enable. The dropped
    // one gets both of its closing calls during SetScene, without waiting for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy"}));
    ASSERT_NE(w.Scene().FindObject("Keep"), nullptr);
    ASSERT_NE(w.Scene().FindObject("KeepChild"), nullptr);
    // Finding the object by name does not prove that its behaviour moved; this lookup and the
    // frame below do.
    EXPECT_NE(w.Scene().FindFirstActive<Recorder>(), nullptr);
    EXPECT_EQ(w.engine.GetTime().GetTimeSinceSceneLoad(), 0.0f);
    w.Frames(1);
    EXPECT_EQ(calls.back(), "k.LateUpdate");
}

TEST(Scene, TransformHierarchy) {
    TestWorld w;
    SceneObject* parent = w.Object("P", {1, 2, 3});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    SceneObject* child = w.Scene().CreateObject("C", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about z
    // makes it (0, 2, 0), and adding (1, 2, 3) gives (1, 4, 3).
    const Vector3 world = child->GetTransform().GetPosition();
    EXPECT_NEAR(world.x, 1.0f, 1e-6f);
    EXPECT_NEAR(world.y, 4.0f, 1e-6f);
    EXPECT_NEAR(world.z, 3.0f, 1e-6f);
    // The way back undoes the steps in reverse and must return the child's local position.
    const Vector3 back = parent->GetTransform().InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
    const Vector3 up = parent->GetTransform().GetUp();
    EXPECT_NEAR(up.x, -1.0f, 1e-6f);
    // Angles are in degrees and come back through the rotation, hence the wider tolerance.
    EXPECT_NEAR(parent->GetTransform().GetEulerAngles().z, 90.0f, 1e-4f);
}

namespace {

// Notes what a survivor sees when it is told of the move.
struct MoveProbe : Component {
    explicit MoveProbe(std::vector<std::string>* c) : calls(c) {}
    std::vector<std::string>* calls;
    // By now GetScene() is the new scene, while previous can still be asked for its name.
    void OnMovedToScene(Scene& previous) override {
        // Shows whether the move was complete: if survivors were told one by one as they arrived,
        // Keep would be told before its child was there.
        const bool childArrived = GetScene().FindObject("KeepChild") != nullptr;
        calls->push_back(GetSceneObject().GetName() + ": " + previous.GetName() + " -> " + GetScene().GetName() +
                         (childArrived ? ", child here" : ", child missing"));
    }
};

} // namespace

TEST(Scene, SurvivorsAreToldOfTheMoveOnceAllHaveArrived) {
    std::vector<std::string> calls;
    TestWorld w;
    SceneObject* keep = w.Object("Keep");
    keep->SetSurvivesSceneLoads(true);
    keep->AddComponent<MoveProbe>(&calls);
    w.Scene().CreateObject("KeepChild", keep)->AddComponent<MoveProbe>(&calls);
    w.Object("Drop")->AddComponent<MoveProbe>(&calls);
    w.engine.SetScene(std::make_unique<Scene>(w.engine, "Next"));
    // Parent comes before child, each is told once, and Drop is absent because it was destroyed
    // rather than moved.
    EXPECT_EQ(calls, (std::vector<std::string>{"Keep: Test -> Next, child here", "KeepChild: Test -> Next, child here"}));
}

// Every write that can move an object in the world gives its transform a new, larger stamp; the
// hierarchy stamp also shows the writes to its ancestors.
TEST(Scene, TransformStampsShowEveryWrite) {
    TestWorld w;
    SceneObject* parent = w.Object("P");
    SceneObject* child = w.Scene().CreateObject("C", parent);
    SceneObject* other = w.Object("Other");
    Transform& t = child->GetTransform();
    // The order of the rows matters, since each write acts on what the earlier ones left.
    // "re-parented" puts the child below other, so the last row, which hangs other below parent
    // and moves parent, reaches the child through its ancestors alone.
    const struct {
        const char* name;
        std::function<void()> write;
        bool own;  // the child's own stamp moves too (not only its hierarchy stamp)
    } writes[] = {
        {"SetLocalPosition", [&] { t.SetLocalPosition({1, 0, 0}); }, true},
        {"SetLocalRotation", [&] { t.SetLocalRotation(Quaternion::Euler(0, 0, 5)); }, true},
        {"SetLocalScale", [&] { t.SetLocalScale({2, 2, 1}); }, true},
        {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles({0, 0, 7}); }, true},
        {"SetPosition", [&] { t.SetPosition({3, 0, 0}); }, true},
        {"SetRotation", [&] { t.SetRotation(Quaternion::Euler(0, 0, 9)); }, true},
        {"Rotate Self", [&] { t.Rotate({0, 0, 1}); }, true},
        {"Rotate World", [&] { t.Rotate({0, 0, 1}, Space::World); }, true},
        {"Translate", [&] { t.Translate({0, 1, 0}); }, true},
        {"parent moved", [&] { parent->GetTransform().SetLocalPosition({0, 2, 0}); }, false},
        {"parent scaled", [&] { parent->GetTransform().SetLocalScale({3, 3, 1}); }, false},
        {"re-parented", [&] { child->SetParent(other, false); }, true},
        {"grandparent moved", [&] { other->SetParent(parent, true); parent->GetTransform().Translate({1, 0, 0}); }, false},
    };
    for (const auto& write : writes) {
        // Read again for each row, so that a write has to raise the stamps itself and cannot pass
        // on an earlier increase.
        const uint64_t own = t.GetChangeStamp();
        const uint64_t hierarchy = t.GetHierarchyStamp();
        write.write();
        EXPECT_GT(t.GetHierarchyStamp(), hierarchy) << write.name;
        // Checks both ways: a write to the child must raise its own stamp, and a write to an
        // ancestor must leave it unchanged.
        EXPECT_EQ(t.GetChangeStamp() > own, write.own) << write.name;
    }
    const uint64_t settled = t.GetHierarchyStamp();
    (void)t.GetPosition();
    (void)t.GetLocalToWorldMatrix();
    // Asked of the parent as well, since working out a world value involves the ancestors.
    other->GetTransform().GetLossyScale();
    EXPECT_EQ(t.GetHierarchyStamp(), settled) << "reads leave the stamps alone";
}

TEST(Log, KeepsTheMostRecentLinesAndCountsTheDropped) {
    Log log;
    int seen = 0;
    // The sink gets each line as it is logged, so it counts the ones that are dropped later too.
    log.SetSink([&seen](const LogLine&) { ++seen; });
    for (size_t i = 0; i < Log::kMaxLines + 5; ++i) {
        log.Info(std::to_string(i));
    }
    EXPECT_EQ(log.GetLines().size(), Log::kMaxLines);
    // Five lines too many push out "0" to "4", so the oldest one kept is "5".
    EXPECT_EQ(log.GetLines().front().text, "5");
    EXPECT_EQ(log.GetDroppedCount(), 5u);
    EXPECT_EQ(seen, static_cast<int>(Log::kMaxLines + 5));
}
