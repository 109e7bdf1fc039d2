/*
 * Runs bullet patterns in a real engine, frame by frame, and compares what the manager leaves
 * behind: its bullets, their motion, the triggers raised and the log. A World puts one manager on
 * an object called Boss and gives it a pattern written as text. Settings that matter to the first
 * shots have to be in place before Frames is called, because a pattern begins to fire in the first
 * frame. At a frame delta of 1/60 s one frame is one turn, so turn numbers can be read as frame
 * counts. The scene-file and corpus tests build their own setup instead.
 */
#include "platform/bullets/BulletPatternManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "../support/BulletPatternCorpus.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

using platform::BulletPatternManager;

namespace {

// Adds the root element, so a caller passes just the actions and bullets. A parse failure is
// recorded with its first error but does not end the test, since a gtest ASSERT cannot be used in
// a function that returns a value; the caller then gets a null pattern.
std::shared_ptr<const platform::BulletPattern> Pattern(const std::string& body) {
    auto r = platform::BulletPattern::Parse("<bulletml>" + body + "</bulletml>", "test.xml");
    EXPECT_TRUE(r.pattern) << (r.errors.empty() ? "" : r.Text(r.errors.front()));
    return r.pattern;
}

// The engine is declared before the scene reference because members are initialised in declaration
// order and the reference is taken from the engine.
struct World {
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    BulletPatternManager* manager = nullptr;

    explicit World(const std::string& body) {
        // A fixed delta makes runs repeatable: a turn count does not depend on how fast the
        // machine is.
        engine.GetTime().SetFrameDelta(1.0f / 60.0f);
        platform::SceneObject* o = scene.CreateObject("Boss");
        manager = o->AddComponent<BulletPatternManager>();
        manager->pattern = Pattern(body);
        // With a scale of 1 a pattern speed of 2 moves a bullet 2 world units a turn, so expected
        // positions follow straight from the pattern text.
        manager->speedScale = 1.0f;
        // The tests count bullets however far they have flown, so distance must not take bullets
        // out of the list.
        manager->cullDistance = 0.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame();
        }
    }
};

} // namespace

// The first frame fires and the next three move. The right-hand bullet goes from x = 1 to 1 + 3 *
// 2 = 7, the downward one from y = 1 to 1 - 3 * 1 = -2.
TEST(BulletPatternManager, FiresBulletsAsSceneObjectsThatMoveAlongTheirDirection) {
    World w(R"(<action label="top"><fire><direction type="absolute">90</direction><speed>2</speed><bullet/></fire>
               <fire><direction type="absolute">180</direction><speed>1</speed><bullet/></fire></action>)");
    // A looping top action would fire two more bullets in later turns and break the second count.
    w.manager->loop = false;
    // A start away from the origin shows that bullets begin at the manager's position; it has to
    // be set before the first frame fires.
    w.manager->GetSceneObject().GetTransform().SetPosition({1, 1, 0});
    w.Frames(1); // turn 0: fired, not moved yet
    auto bullets = w.manager->GetBullets();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_NE(bullets[0]->GetSceneObject().GetComponent<platform::SpriteRenderer>(), nullptr);
    w.Frames(3);
    bullets = w.manager->GetBullets();
    ASSERT_EQ(bullets.size(), 2u);
    // 90 degrees is world +x, 180 is world -y; three turns each.
    const platform::Vector3 a = bullets[0]->GetTransform().GetPosition();
    const platform::Vector3 b = bullets[1]->GetTransform().GetPosition();
    EXPECT_NEAR(a.x, 7.0f, 1e-4f);
    EXPECT_NEAR(a.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.y, -2.0f, 1e-4f);
}

// A fire without a direction aims at the target. Angles run clockwise from up (90 is right, 180 is
// down), so a target at (-3, 3) seen from the origin lies up and to the left, at 270 + 45 = 315.
TEST(BulletPatternManager, AimsAtItsTarget) {
    World w(R"(<action label="top"><fire><speed>1</speed><bullet/></fire></action>)");
    platform::SceneObject* player = w.scene.CreateObject("Player");
    player->GetTransform().SetPosition({-3, 3, 0});
    w.manager->target = player;
    w.Frames(1);
    ASSERT_EQ(w.manager->GetBulletCount(), 1);
    EXPECT_NEAR(w.manager->GetBullets()[0]->GetMotion().direction, 315.0f, 1e-3f);
}

TEST(BulletPatternManager, WithoutATargetAimsDown) {
    World w(R"(<action label="top"><fire><bullet/></fire></action>)");
    w.Frames(1);
    ASSERT_EQ(w.manager->GetBulletCount(), 1);
    EXPECT_FLOAT_EQ(w.manager->GetBullets()[0]->GetMotion().direction, 180.0f);
}

// The manager's own trigger comes with the Boss object, one raised inside a bullet's action with
// that bullet's object. The bullet fires in frame 1, waits two turns and then pops and vanishes,
// which five frames cover.
TEST(BulletPatternManager, TriggersCarryTheFiringBulletAndTheName) {
    World w(R"(<action label="top"><trigger>start</trigger><fire><bullet><action><wait>2</wait>
               <trigger>pop</trigger><vanish/></action></bullet></fire></action>)");
    w.manager->loop = false;
    // Declared before the subscription handle and so destroyed after it; the handler writes into
    // this vector by reference.
    std::vector<std::pair<std::string, std::string>> seen; // object name, trigger
    auto sub = w.manager->GetTriggerEvent().Subscribe(
        *w.manager, [&](platform::SceneObject& o, const std::string& n) { seen.emplace_back(o.GetName(), n); });
    w.Frames(5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"Boss", "start"}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::string>{"Bullet", "pop"}));
    EXPECT_EQ(w.manager->GetBulletCount(), 0); // vanished
}

// Two separate ways to hold a pattern are checked one after the other. A run lasts 11 turns, so 30
// unpaused frames would add at least two bullets, and an unchanged count means that nothing fired.
TEST(BulletPatternManager, LoopsAndPausesWithTheClock) {
    World w(R"(<action label="top"><fire><bullet/></fire><wait>10</wait></action>)");
    w.Frames(25); // fires at turns 0, 11 and 22: each run ends at its wait's end and the next starts a turn later
    const int32_t looped = w.manager->GetBulletCount();
    EXPECT_EQ(looped, 3);
    w.engine.GetTime().SetTimeScale(0.0f);
    w.Frames(30);
    EXPECT_EQ(w.manager->GetBulletCount(), looped);
    // The clock has to run again before the manager is switched off, or the stopped clock would
    // hide a manager that ignores its own switch.
    w.engine.GetTime().SetTimeScale(1.0f);
    w.manager->running = false;
    w.Frames(30);
    EXPECT_EQ(w.manager->GetBulletCount(), looped);
}

// The top action alone asks for far more than 300 bullets, and those that exist ask for more in
// later turns. The count has to stop exactly at the limit.
TEST(BulletPatternManager, BoundsBulletsAndWorkPerTurn) {
    // 100000 bullets in one turn, from a bullet that fires itself: the limits hold and the frame ends.
    World w(R"(<action label="top"><repeat><times>100000</times><action><fire><bulletRef label="b"/></fire>
               </action></repeat></action><bullet label="b"><action><fire><bulletRef label="b"/></fire>
               </action></bullet>)");
    w.manager->maxBullets = 300;
    w.Frames(20);
    EXPECT_EQ(w.manager->GetBulletCount(), 300);
    const auto warnings = w.engine.GetLog().GetTexts(platform::LogLevel::Warning);
    // Bullets are dropped over many frames, yet the limit is logged once. A single entry also
    // shows that the frame's command budget was not what stopped the bullets.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "BulletPatternManager on \"Boss\": the limit of 300 bullets is reached; further bullets are dropped");
}

// The wait after the repeat keeps the top action from looping and firing 50 more bullets. Each
// bullet has 100000 rounds of three commands to run, so there is work left over in the measured
// frames. With a budget of 100000 the trigger count must lie near 100000 / 3 = 33333: above 33233
// and at most 33334.
TEST(BulletPatternManager, AFrameRunsAtMostItsCommandBudgetOverAllBullets) {
    // 50 bullets, each allowed 10000 commands a turn, would run 500000 commands a frame; the manager's
    // budget holds the frame to 100000 (three per trigger here: enter the action, trigger, leave it).
    World w(R"(<action label="top"><repeat><times>50</times><action><fire><bulletRef label="b"/></fire></action>
               </repeat><wait>99999</wait></action>
               <bullet label="b"><action><repeat><times>100000</times><action><trigger>t</trigger></action>
               </repeat></action></bullet>)");
    int64_t triggers = 0;
    auto sub = w.manager->GetTriggerEvent().Subscribe(
        *w.manager, [&](platform::SceneObject&, const std::string&) { ++triggers; });
    w.Frames(1);  // the top action fires; the bullets act from the next turn
    ASSERT_EQ(w.manager->GetBulletCount(), 50);
    // Three frames show that the budget is renewed for the next frame and that the leftover work
    // resumes; the counter restarts so that each frame is judged alone.
    for (int frame = 0; frame < 3; ++frame) {
        triggers = 0;
        w.Frames(1);
        EXPECT_GT(triggers, BulletPatternManager::kMaxCommandsPerFrame / 3 - 100) << frame;
        EXPECT_LE(triggers, BulletPatternManager::kMaxCommandsPerFrame / 3 + 1) << frame;
    }
    const auto warnings = w.engine.GetLog().GetTexts(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "BulletPatternManager on \"Boss\": more than 100000 pattern commands in one frame; "
                           "the rest wait for the next turn");
}

// The top action refers to a1, a1 to a2 and so on up to a126, which fires. Counting the top action
// as level 2, a126 is level 128, the deepest the parser accepts, so the runner must manage the
// same depth. The long wait stops the top action from looping and firing a second bullet in frame
// 2.
TEST(BulletPatternManager, TheLongestReferenceChainALoadAcceptsRunsToItsEnd) {
    std::string body = "<action label=\"top\"><actionRef label=\"a1\"/><wait>999</wait></action>";
    for (int i = 1; i < 126; ++i) {
        body += "<action label=\"a" + std::to_string(i) + "\"><actionRef label=\"a" + std::to_string(i + 1) +
                "\"/></action>";
    }
    body += "<action label=\"a126\"><fire><bullet/></fire></action>";
    World w(body);
    w.Frames(2);
    EXPECT_EQ(w.manager->GetBulletCount(), 1);
}

TEST(BulletPatternManager, HugeNumbersNeitherOverflowNorStall) {
    // Waits and terms far beyond any run, counts near the limit, divisions by zero and endless nesting of
    // repeats: every frame still ends, and every value stays finite.
    World w(R"(<action label="top"><fire><speed>1 / 0</speed><bullet><action>
               <changeDirection><direction>1e30 * 1e30</direction><term>9999999999</term></changeDirection>
               <changeSpeed><speed type="sequence">1e30</speed><term>1e9</term></changeSpeed></action></bullet></fire>
               <repeat><times>99999</times><action><repeat><times>99999 * $rank</times><action>
               <repeat><times>99999</times><action/></repeat><wait>0</wait></action></repeat></action></repeat>
               <repeat><times>1000</times><action><wait>9e9</wait></action></repeat></action>)");
    // The bullet is fired in the first frame and needs later turns for its direction and speed
    // changes to be applied.
    w.Frames(30);
    // Still one bullet after 30 frames: the top action is held up in its repeats and has not come
    // round to its fire again.
    ASSERT_EQ(w.manager->GetBulletCount(), 1);
    const platform::PatternBullet* b = w.manager->GetBullets()[0];
    EXPECT_TRUE(std::isfinite(b->GetMotion().direction));
    EXPECT_TRUE(std::isfinite(b->GetMotion().speed));
    // A position adds up the moves of earlier turns, so a single infinite or undefined step would
    // still show here.
    EXPECT_TRUE(std::isfinite(b->GetTransform().GetPosition().y));
}

// Bullets can be destroyed from outside the pattern. Removing one must shrink the manager's list,
// and removing the manager's object must take the remaining two along.
TEST(BulletPatternManager, DestroyedBulletsLeaveThePattern) {
    World w(R"(<action label="top"><repeat><times>3</times><action><fire><bullet/></fire></action></repeat></action>)");
    w.manager->loop = false;
    w.Frames(1);
    ASSERT_EQ(w.manager->GetBulletCount(), 3);
    w.scene.Destroy(&w.manager->GetBullets()[1]->GetSceneObject());
    w.Frames(2);
    EXPECT_EQ(w.manager->GetBulletCount(), 2);
    // From here on the manager pointer must not be used, so the last check asks the scene by
    // object name.
    w.scene.Destroy(&w.manager->GetSceneObject());
    w.Frames(1);
    EXPECT_EQ(w.scene.FindObject("Bullet"), nullptr); // bullets go with their manager
}

// Both components are wrong in different ways and both must be reported in one check. The path of
// the second is refused for where it points, although no such file was written here.
TEST(BulletPatternManager, SceneFilesReportPatternProblemsWithTheirLine) {
    testsupport::TempDir dir;
    dir.Write("patterns/bad.xml", "<bulletml>\n<action label=\"top\">\n  <wiat>3</wiat>\n</action>\n</bulletml>\n");
    const std::string scene = dir.Write("scene.json", R"({"objects": [{"name": "Boss", "components": [
        {"type": "BulletPatternManager", "pattern": "patterns/bad.xml"},
        {"type": "BulletPatternManager", "pattern": "../outside.xml"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string e = err.str();
    EXPECT_NE(e.find(scene + ": /objects/0/components/0/pattern: patterns/bad.xml:3: unknown element <wiat>"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("/objects/0/components/1/pattern: asset path \"../outside.xml\" lies outside the scene's folder"),
              std::string::npos)
        << e;
}

TEST(BulletPatternManager, CorpusPatternsRunSixHundredFramesWithoutAnError) {
    const std::vector<testsupport::CorpusPattern> corpus = testsupport::BulletPatternCorpus();
    // An empty corpus would let the loop pass without running anything.
    ASSERT_FALSE(corpus.empty());
    for (const testsupport::CorpusPattern& p : corpus) {
        auto loaded = platform::BulletPattern::Load(p.file, p.name);
        ASSERT_TRUE(loaded.pattern) << loaded.Text(loaded.errors.front());
        // A new engine for each pattern keeps log lines, turns and bullets of one pattern out of
        // the next one's checks.
        platform::Engine engine;
        engine.GetTime().SetFrameDelta(1.0f / 60.0f);
        platform::SceneObject* boss = engine.GetScene().CreateObject("Boss");
        platform::SceneObject* player = engine.GetScene().CreateObject("Player");
        player->GetTransform().SetPosition({0, -4, 0});
        auto* m = boss->AddComponent<BulletPatternManager>();
        m->pattern = loaded.pattern;
        m->target = player;
        for (int frame = 0; frame < 600; ++frame) {
            engine.RunFrame();
        }
        // 600 turns in 600 frames: the manager neither skipped nor doubled a turn.
        EXPECT_EQ(m->GetTurn(), 600) << p.name;
        EXPECT_TRUE(engine.GetLog().GetTexts(platform::LogLevel::Error).empty()) << p.name;
    }
}

// The pattern loops every turn, so bullets vanish and are fired at a steady rate. After 30 frames
// the set of objects has settled, and later fires must draw from it.
TEST(BulletPatternManager, VanishedBulletsComeBackFromItsPoolForLaterFires) {
    // One bullet a turn, each vanishing after two turns: three objects carry every bullet of 30 turns.
    World w(R"(<action label="top"><fire><bullet><action><wait>2</wait><vanish/></action></bullet></fire></action>)");
    w.Frames(30);
    EXPECT_EQ(w.manager->GetBulletCount(), 3);
    // Objects are collected from the scene and not from the manager, because an idle one is
    // missing from the manager's bullets.
    std::vector<platform::SceneObject*> objects;
    for (platform::SceneObject* o : w.scene.GetObjects()) {
        if (o->GetName() == "Bullet") {
            objects.push_back(o);
        }
    }
    EXPECT_EQ(objects.size(), 4u);  // three flying and one idle between its vanish and the next fire
    w.Frames(30);
    for (platform::SceneObject* o : w.scene.GetObjects()) {
        // Reads as an implication: an object named Bullet must be one of those found before, while
        // other objects pass.
        EXPECT_TRUE(o->GetName() != "Bullet" || std::find(objects.begin(), objects.end(), o) != objects.end());
    }
    for (const platform::PatternBullet* b : w.manager->GetBullets()) {
        // An object taken back from the pool has to be switched on again.
        EXPECT_TRUE(b->GetSceneObject().IsActiveSelf());
    }
}
