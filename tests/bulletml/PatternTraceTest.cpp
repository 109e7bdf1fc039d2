// Our bullet-pattern engine on its own: small patterns against values worked out by hand from the rules in
// docs/bullet-patterns.md, and every corpus pattern against the trace it left when it was last accepted.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/BulletPatternCorpus.h"
#include "platform/bullets/BulletPatternRunner.h"
#include "platform/math/MathUtil.h"

namespace {

using platform::BulletMotion;
using platform::BulletNode;
using platform::BulletNodeKind;
using platform::BulletValueType;
using platform::Vector2;

// Runs bullet patterns without the game around them and checks what comes out. OurSim plays the
// host: it calls the runners turn by turn, answers their questions about aim, rank and random
// numbers, and keeps the bullets they fire. The semantics test compares single bullets with values
// worked out by hand, while the trace test reduces 600 turns of each corpus pattern to text and
// compares it with a recorded file. A last test walks the parsed nodes to make sure that the
// project's own patterns cover the whole language.
constexpr int kTurns = 600;
// Bullets farther than this from the source on either axis are dropped, which keeps long traces
// from piling up bullets that have flown away.
constexpr float kCull = 2000.0f;
const Vector2 kTarget{0.0f, -150.0f};
constexpr float kRank = 0.75f; // exact in binary, so truncated counts are plain to work out

/// A small fixed generator, so that $rand reads the same numbers on every build.
struct Numbers {
    uint32_t state = 12345u;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits. The upper 24 bits divided by 2^24 fit a float
        // exactly and give a number from 0 up to but not including 1. The first call makes the
        // state 87628868; shifted by 8 that is 342300, and 342300 / 16777216 = 0.0204027.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

// Used for the source as well as for bullets, so that the host callbacks can treat whichever of
// them is running alike.
struct Body {
    Vector2 position;
    BulletMotion motion;
    bool vanished = false;
};

// Held through a pointer in the list, so a bullet keeps its address when firing makes the list
// grow while that bullet's own program is running.
struct OurBullet {
    Body body;
    // Null for a bullet that has no program and just flies on.
    std::unique_ptr<platform::BulletPatternRunner> runner;
};

/// Moves the bullets that existed when the turn began, then drops vanished and far ones.
void EndTurn(std::vector<std::unique_ptr<OurBullet>>& bullets, size_t existing) {
    // Bullets fired during this turn lie at or beyond `existing` and stay where they were fired
    // until the next turn.
    for (size_t i = 0; i < existing; ++i) {
        bullets[i]->body.position += bullets[i]->body.motion.WorldStep(1.0f);
    }
    // Done after all moves, because erasing shifts the indices. The order of the survivors is
    // kept, which the tests need to pick a bullet by firing order.
    std::erase_if(bullets, [](const std::unique_ptr<OurBullet>& b) {
        return b->body.vanished || std::fabs(b->body.position.x) > kCull || std::fabs(b->body.position.y) > kCull;
    });
}

/// The pattern's source at the origin, its target below, one pattern unit per world unit, turn by turn as
/// the manager runs them.
class OurSim : public platform::BulletPatternHost {
public:
    explicit OurSim(std::shared_ptr<const platform::BulletPattern> pattern)
        : root_(std::make_unique<platform::BulletPatternRunner>(pattern)) {}

    void Turn() {
        // Taken before anything runs, so bullets fired in this turn neither run nor move until the
        // next one.
        const size_t existing = bullets.size();
        // Must be set before each Run: the callbacks below use it to know whose position to aim
        // and fire from.
        running_ = &rootBody_;
        root_->Run(turn_, rootBody_.motion, *this);
        for (size_t i = 0; i < existing; ++i) {
            running_ = &bullets[i]->body;
            // Fire may append to the list during this call, but the loop stops at the count taken
            // at the start.
            if (bullets[i]->runner) {
                bullets[i]->runner->Run(turn_, running_->motion, *this);
            }
        }
        EndTurn(bullets, existing);
        // Raised last, so the source and all bullets see the same turn number.
        ++turn_;
    }

    float NextRandom() override { return numbers_.Next(); }
    // Depends on where the running body is now. From the origin it gives 180, straight down to the
    // target.
    float GetAimDirection() override { return platform::BulletAimDirection(running_->position, kTarget); }
    float GetRank() override { return kRank; }
    // The new bullet starts at the position of whoever fires it and takes over the program.
    // Direction and speed arrive already worked out by the runner.
    void Fire(float direction, float speed, std::unique_ptr<platform::BulletPatternRunner> program) override {
        auto b = std::make_unique<OurBullet>();
        b->body.position = running_->position;
        b->body.motion.direction = direction;
        b->body.motion.speed = speed;
        b->runner = std::move(program);
        bullets.push_back(std::move(b));
    }
    // Only marks the body. Its program finishes the turn's commands, and EndTurn removes the
    // bullet afterwards; erasing it here would destroy the runner in the middle of its Run.
    void Vanish() override { running_->vanished = true; }
    // Triggers are counted whatever their name, and the count goes into the trace.
    void Trigger(const std::string&) override { ++triggers; }

    std::vector<std::unique_ptr<OurBullet>> bullets; ///< in firing order
    int32_t triggers = 0;

private:
    std::unique_ptr<platform::BulletPatternRunner> root_;
    // Not in the list of bullets, so EndTurn does not move it and the source stays at the origin.
    Body rootBody_;
    // Meaningful only during a Run. EndTurn may erase the bullet it points to, and the next Turn
    // sets it again before use.
    Body* running_ = nullptr;
    int32_t turn_ = 0;
    // Every simulation starts its own sequence from the same state, so results do not depend on
    // which patterns ran before.
    Numbers numbers_;
};

std::shared_ptr<const platform::BulletPattern> Parse(const std::string& xml) {
    // A row that needs attributes on the root element, such as type="horizontal", brings its own;
    // other rows are wrapped here.
    const std::string text = xml.starts_with("<bulletml") ? xml : "<bulletml>" + xml + "</bulletml>";
    auto r = platform::BulletPattern::Parse(text, "case.xml");
    // A parse failure is recorded and null returned, so the caller has to check the pattern before
    // running it.
    EXPECT_TRUE(r.pattern) << (r.errors.empty() ? "" : r.Text(r.errors.front()));
    return r.pattern;
}

float AngleGap(float a, float b) {
    const float d = platform::Repeat360(a - b);
    // Takes the shorter way round, so angles on both sides of 0 count as close: 350 and 10 differ
    // by 340 one way, which gives 20.
    return d > 180.0f ? 360.0f - d : d;
}

bool Near(float a, float b) {
    // The tolerance is 2e-5 for expected values up to 1 and grows in proportion above that, for
    // example 6e-5 at 3.
    return std::fabs(a - b) <= 2e-5f * std::fmax(1.0f, std::fabs(b));
}

/// A bullet fired straight at `direction` with speed 1 that runs `action` from the next turn (turn 1).
std::string Mover(const std::string& direction, const std::string& action) {
    // Fired on turn 0, the bullet runs its action first on turn 1. A change commanded there takes
    // its first step on turn 2, so after turn t it has made t - 1 steps.
    return "<action label=\"top\"><fire><direction type=\"absolute\">" + direction +
           "</direction><speed>1</speed><bullet><action>" + action + "</action></bullet></fire></action>";
}

// Shared by several rows of the table below.
const std::string kWaitExpression = R"(<action label="top"><repeat><times>3</times><action><fire><bullet/></fire>
    <wait>(3 + 2) * 2</wait></action></repeat></action>)";
// With no bullet fired before, the first sequence values have nothing to add to: the first bullet
// aims at 180 with speed 1. The second adds 30 and 0.5, giving 210 and 1.5.
const std::string kSequenceFromNothing = R"(<action label="top"><repeat><times>2</times><action>
    <fire><direction type="sequence">30</direction><speed type="sequence">0.5</speed><bullet/></fire>
    </action></repeat></action>)";
// The first fire and its bullet disagree on purpose. The second fire gives neither value, which
// shows that nothing is carried over from the first.
const std::string kOwnWinsOverFire = R"(<action label="top">
    <fire><direction type="absolute">90</direction><speed>2</speed><bullet><direction type="absolute">200</direction>
    <speed>3</speed></bullet></fire><fire><bullet/></fire></action>)";
// The wait begins on turn 1, so the bullet vanishes on turn 6. It still fires towards 270 on that
// turn, and the count stays 1 because the new bullet replaces the old one.
const std::string kVanish = Mover("90", R"(<wait>5</wait><vanish/><fire><direction type="absolute">270</direction>
    <bullet/></fire>)");
// The reference is written before the inline action, yet the inline one fires first: 10 on turn 1,
// then 20 on turn 2. The bullet that fires them has speed 0 and is itself bullet 0.
const std::string kActionsInOrder = R"(<action label="top"><fire><speed>0</speed><bullet>
    <actionRef label="second"/><action><fire><direction type="absolute">10</direction><bullet/></fire></action>
    </bullet></fire></action>
    <action label="second"><fire><direction type="absolute">20</direction><bullet/></fire></action>)";

} // namespace

TEST(PatternSemantics, EachRuleGivesTheValuesWorkedOutByHand) {
    // Turns count from 0; the top actions run first in a turn, then the bullets that existed when it began,
    // which then move. The source is at the origin, the target straight below (aim 180), $rank is 0.75,
    // $rand reads 0.0204027 then 0.0165478 (the generator above).
    struct Case {
        const char* rule;
        std::string xml;
        // The last turn that is run, counted from 0, so the default of 0 still runs one turn.
        int afterTurn = 0;
        size_t count = 0;
        size_t bullet = 0; ///< which of the survivors, in firing order
        // Values left unset are not compared.
        std::optional<float> direction = {}, speed = {}, velocityX = {}, velocityY = {};
    };
    // Two timings worked out: turning from 350 to 10 in 4 turns is 5 degrees a step, and three
    // steps by turn 4 reach 365, that is 5. The bullet that waits 10 turns fires on turn 11 after
    // ten moves of 3, hence 30 units to the right. The aimed change starts on turn 1, before the
    // bullet's first move, so it aims at 180 from the source and is at 135 halfway.
    const Case cases[] = {
        {.rule = "a wait of an expression: nothing more before turn 10", .xml = kWaitExpression, .afterTurn = 9,
         .count = 1},
        {.rule = "a wait of an expression: the next fire on turn 10", .xml = kWaitExpression, .afterTurn = 10,
         .count = 2},
        {.rule = "a sequence fan goes on from the bullet fired last; no speed is speed 1",
         .xml = R"(<action label="top"><fire><direction type="absolute">90</direction><speed>2</speed><bullet/>
             </fire><repeat><times>4</times><action><fire><direction type="sequence">15</direction><bullet/></fire>
             </action></repeat></action>)",
         .count = 5, .bullet = 4, .direction = 150.0f, .speed = 1.0f},
        {.rule = "the first of a sequence aims and has speed 1", .xml = kSequenceFromNothing, .count = 2,
         .bullet = 0, .direction = 180.0f, .speed = 1.0f},
        {.rule = "the second of a sequence adds to the first", .xml = kSequenceFromNothing, .count = 2, .bullet = 1,
         .direction = 210.0f, .speed = 1.5f},
        {.rule = "a bullet aims from where it is: 30 units right of the source, 180 + atan(30 / 150) - 20",
         .xml = R"(<action label="top"><fire><direction type="absolute">90</direction><speed>3</speed><bullet>
             <action><wait>10</wait><fire><direction type="aim">-20</direction><speed>1</speed><bullet/></fire>
             </action></bullet></fire></action>)",
         .afterTurn = 11, .count = 2, .bullet = 1, .direction = 171.309932f},
        {.rule = "relative direction and speed add to the firing bullet's",
         .xml = R"(<action label="top"><fire><direction type="absolute">90</direction><speed>2</speed><bullet>
             <action><fire><direction type="relative">-30</direction><speed type="relative">0.5</speed><bullet/>
             </fire></action></bullet></fire></action>)",
         .afterTurn = 1, .count = 2, .bullet = 1, .direction = 60.0f, .speed = 2.5f},
        {.rule = "a bullet's own direction and speed win over its fire's", .xml = kOwnWinsOverFire, .count = 2,
         .bullet = 0, .direction = 200.0f, .speed = 3.0f},
        {.rule = "a bullet with neither aims and has speed 1", .xml = kOwnWinsOverFire, .count = 2, .bullet = 1,
         .direction = 180.0f, .speed = 1.0f},
        {.rule = "changeDirection starts the turn after its own: halfway after 5 of 10 turns",
         .xml = Mover("0", R"(<changeDirection><direction type="absolute">90</direction><term>10</term>
             </changeDirection>)"),
         .afterTurn = 6, .count = 1, .direction = 45.0f},
        {.rule = "changeDirection turns the shorter way, through 0",
         .xml = Mover("350", R"(<changeDirection><direction type="absolute">10</direction><term>4</term>
             </changeDirection>)"),
         .afterTurn = 4, .count = 1, .direction = 5.0f},
        {.rule = "a relative changeDirection is from the direction it starts at",
         .xml = Mover("90", R"(<changeDirection><direction type="relative">-120</direction><term>20</term>
             </changeDirection>)"),
         .afterTurn = 11, .count = 1, .direction = 30.0f},
        {.rule = "an aimed changeDirection aims once, when it starts",
         .xml = Mover("90", R"(<changeDirection><direction type="aim">0</direction><term>10</term>
             </changeDirection>)"),
         .afterTurn = 6, .count = 1, .direction = 135.0f},
        {.rule = "a sequence changeDirection turns that much a turn for its term, then stops",
         .xml = Mover("90", R"(<changeDirection><direction type="sequence">3</direction><term>10</term>
             </changeDirection>)"),
         .afterTurn = 20, .count = 1, .direction = 120.0f},
        {.rule = "changeSpeed is linear: a quarter of the way after 1 of 4 turns",
         .xml = Mover("0", "<changeSpeed><speed>3</speed><term>4</term></changeSpeed>"), .afterTurn = 2,
         .count = 1, .speed = 1.5f},
        {.rule = "a sequence changeSpeed adds that much a turn",
         .xml = Mover("0", R"(<changeSpeed><speed type="sequence">0.25</speed><term>8</term></changeSpeed>)"),
         .afterTurn = 5, .count = 1, .speed = 2.0f},
        {.rule = "a term of 0 sets the value on the next turn",
         .xml = Mover("0", "<changeSpeed><speed>4</speed><term>0</term></changeSpeed>"), .afterTurn = 2,
         .count = 1, .speed = 4.0f},
        {.rule = "accel: absolute and sequence velocities after 2 of 8 turns",
         .xml = Mover("0", R"(<accel><horizontal>2</horizontal><vertical type="sequence">-0.125</vertical>
             <term>8</term></accel>)"),
         .afterTurn = 3, .count = 1, .velocityX = 0.5f, .velocityY = -0.25f},
        {.rule = "sideways: absolute directions turn by -90, <vertical> drives x, <horizontal> drives y upwards",
         .xml = R"(<bulletml type="horizontal"><action label="top"><fire><direction type="absolute">90</direction>
             <speed>1</speed><bullet><action><accel><horizontal>1</horizontal><vertical type="relative">0.5
             </vertical><term>2</term></accel></action></bullet></fire></action></bulletml>)",
         .afterTurn = 3, .count = 1, .direction = 0.0f, .velocityX = 0.5f, .velocityY = -1.0f},
        {.rule = "a repeat count of 10 * $rank = 7.5 drops its fraction",
         .xml = R"(<action label="top"><repeat><times>10 * $rank</times><action><fire><bullet/></fire></action>
             </repeat></action>)",
         .count = 7},
        {.rule = "a repeat count below 1 repeats nothing",
         .xml = R"(<action label="top"><fire><bullet/></fire><repeat><times>0.9</times><action><fire><bullet/>
             </fire></action></repeat></action>)",
         .count = 1},
        {.rule = "parameters pass through actionRef, fireRef and bulletRef, each evaluated where it is",
         .xml = R"(<action label="top"><actionRef label="n"><param>2 + 1</param></actionRef></action>
             <action label="n"><repeat><times>$1</times><action><fireRef label="f"><param>$1 * 0.5</param>
             </fireRef></action></repeat></action>
             <fire label="f"><speed>$1</speed><bulletRef label="b"><param>$1 * 100</param></bulletRef></fire>
             <bullet label="b"><direction type="absolute">$1</direction></bullet>)",
         .count = 3, .bullet = 2, .direction = 150.0f, .speed = 1.5f},
        {.rule = "a parameter that was not passed reads 1",
         .xml = R"(<action label="top"><fire><direction type="absolute">$1 * 45</direction><speed>$2 + 1</speed>
             <bullet/></fire></action>)",
         .count = 1, .direction = 45.0f, .speed = 2.0f},
        {.rule = "a fire reads its speed before its direction: 1 + 0.0204027 and 0.0165478 * 360",
         .xml = R"(<action label="top"><fire><direction type="absolute">$rand * 360</direction>
             <speed>1 + $rand</speed><bullet/></fire></action>)",
         .count = 1, .direction = 5.957208f, .speed = 1.0204027f},
        {.rule = "a bullet that vanishes is there until the end of that turn", .xml = kVanish, .afterTurn = 5,
         .count = 1, .direction = 90.0f},
        {.rule = "then it is gone, and its commands of that turn still ran", .xml = kVanish, .afterTurn = 6,
         .count = 1, .direction = 270.0f},
        {.rule = "the top actions are those whose label begins with \"top\", side by side",
         .xml = R"(<action label="top-a"><fire><bullet/></fire></action><action label="topB"><fire><bullet/></fire>
             </action><action label="other"><fire><bullet/></fire></action>)",
         .count = 2},
        {.rule = "a bullet's inline action runs first, its actionRef from the next turn", .xml = kActionsInOrder,
         .afterTurn = 1, .count = 2, .bullet = 1, .direction = 10.0f},
        {.rule = "a bullet's second action", .xml = kActionsInOrder, .afterTurn = 2, .count = 3, .bullet = 2,
         .direction = 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto pattern = Parse(c.xml);
        ASSERT_TRUE(pattern);
        // A new simulation for each row restarts the turns and the random numbers; the $rand row
        // depends on reading the first two.
        OurSim sim(pattern);
        for (int turn = 0; turn <= c.afterTurn; ++turn) {
            sim.Turn();
        }
        // Fatal, because the index used below is only meaningful when the expected bullets are
        // there.
        ASSERT_EQ(sim.bullets.size(), c.count);
        if (c.count == 0) {
            continue;
        }
        const BulletMotion& m = sim.bullets.at(c.bullet)->body.motion;
        if (c.direction) {
            // Compared as a gap on the circle, so that a direction just below 360 matches an
            // expected 0.
            EXPECT_LE(AngleGap(m.direction, *c.direction), 1e-3f) << m.direction;
        }
        if (c.speed) {
            EXPECT_TRUE(Near(m.speed, *c.speed)) << m.speed;
        }
        if (c.velocityX) {
            EXPECT_TRUE(Near(m.velocityX, *c.velocityX)) << m.velocityX;
        }
        if (c.velocityY) {
            EXPECT_TRUE(Near(m.velocityY, *c.velocityY)) << m.velocityY;
        }
    }
}

namespace {

/// Every 25 turns: the turn, the bullets, the triggers so far, and the sums of the bullets' direction, speed
/// and accel velocities in hexadecimal floating point, so that any change of a bit shows.
std::string Trace(const platform::BulletPattern::Result& loaded) {
    OurSim sim(loaded.pattern);
    std::string out = "# turn bullets triggers direction speed velocityX velocityY (sums over the bullets)\n";
    for (int turn = 0; turn < kTurns; ++turn) {
        sim.Turn();
        // Writes a line after turns 24, 49 and so on up to 599, which makes 24 lines under the
        // heading.
        if ((turn + 1) % 25 != 0) {
            continue;
        }
        // Summed in double, in firing order. Both matter to the recorded bits: another type or
        // order could round differently and change the trace although the bullets are the same.
        double direction = 0.0, speed = 0.0, vx = 0.0, vy = 0.0;
        for (const auto& b : sim.bullets) {
            direction += b->body.motion.direction;
            speed += b->body.motion.speed;
            vx += b->body.motion.velocityX;
            vy += b->body.motion.velocityY;
        }
        char line[256];
        // %a writes a double without rounding it to decimal digits, so equal text means equal
        // sums.
        std::snprintf(line, sizeof line, "%d %zu %d %a %a %a %a\n", turn, sim.bullets.size(), sim.triggers,
                      direction, speed, vx, vy);
        out += line;
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary, as is the writing of traces, so line endings are not translated on any platform. A
    // file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Empty when the texts are equal, else the first line that differs.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        // Both texts advance together, and a text that ends early counts as a difference, shown
        // with empty quotes on its side. Since lines are compared, a missing line break at the
        // very end goes unnoticed.
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) {
            return {};
        }
        if (!moreE || !moreA || le != la) {
            return "line " + std::to_string(line) + ": recorded \"" + (moreE ? le : "") + "\", now \"" +
                   (moreA ? la : "") + "\"";
        }
    }
}

} // namespace

TEST(PatternTrace, EveryCorpusPatternRepeatsItsRecordedTrace) {
    // SHMUP_WRITE_TRACES=1 records the traces anew (after a change meant to alter how patterns run).
    const char* write = std::getenv("SHMUP_WRITE_TRACES");
    const bool writing = write && std::string(write) == "1";
    const auto corpus = testsupport::BulletPatternCorpus();
    ASSERT_FALSE(corpus.empty());
    // Names of the trace files that belong to a pattern, collected for the search for leftovers
    // below.
    std::set<std::string> traces;
    for (const testsupport::CorpusPattern& p : corpus) {
        SCOPED_TRACE(p.file.string());
        const auto loaded = platform::BulletPattern::Load(p.file, p.name);
        ASSERT_TRUE(loaded.pattern) << loaded.Text(loaded.errors.front());
        const std::filesystem::path file = testsupport::BulletPatternDataDir() / (p.name + ".trace");
        traces.insert(file.filename().string());
        const std::string trace = Trace(loaded);
        if (writing) {
            std::ofstream(file, std::ios::binary) << trace;
        } else if (!std::filesystem::exists(file)) {
            // Not fatal, so the remaining patterns are still compared and all missing traces are
            // named in one run.
            ADD_FAILURE() << "no trace " << file << " (SHMUP_WRITE_TRACES=1 records it)";
        } else {
            EXPECT_EQ(FirstDifference(ReadFile(file), trace), "") << file;
        }
    }
    // The reverse check: a trace left behind by a removed or renamed pattern would otherwise stay
    // in the folder without being compared.
    for (const auto& e : std::filesystem::directory_iterator(testsupport::BulletPatternDataDir())) {
        if (e.path().extension() == ".trace" && !traces.contains(e.path().filename().string())) {
            ADD_FAILURE() << e.path() << " belongs to no corpus pattern";
        }
    }
    if (writing) {
        // Fails deliberately, so a run that records traces instead of comparing them cannot pass
        // as a test result.
        FAIL() << "traces written to " << testsupport::BulletPatternDataDir();
    }
}

namespace {

// What Walk has met so far, gathered over several patterns: the kinds of element, and the value
// types seen with the kinds that have one.
struct Reach {
    std::set<BulletNodeKind> kinds;
    std::set<std::pair<BulletNodeKind, BulletValueType>> types;
};

void Walk(const BulletNode* n, Reach& reach, std::set<const BulletNode*>& seen) {
    // Absent children are null and end the descent. References can lead to a node already visited,
    // even to one that contains them, so without `seen` the recursion might not end.
    if (!n || !seen.insert(n).second) {
        return;
    }
    reach.kinds.insert(n->kind);
    // The value type is recorded just for these four kinds, the ones whose types the test below
    // asks about.
    if (n->kind == BulletNodeKind::Direction || n->kind == BulletNodeKind::Speed ||
        n->kind == BulletNodeKind::Horizontal || n->kind == BulletNodeKind::Vertical) {
        reach.types.insert({n->kind, n->valueType});
    }
    for (const BulletNode* c : {n->target, n->direction, n->speed, n->term, n->times, n->horizontal, n->vertical,
                                n->body}) {
        Walk(c, reach, seen);
    }
    for (const BulletNode* c : n->params) {
        Walk(c, reach, seen);
    }
    for (const BulletNode* c : n->commands) {
        Walk(c, reach, seen);
    }
}

} // namespace

TEST(PatternCorpus, OurPatternsReachEveryElementValueTypeAndOrientation) {
    using K = BulletNodeKind;
    using T = BulletValueType;
    Reach reach;
    std::set<platform::BulletOrientation> orientations;
    std::string text;
    for (const testsupport::CorpusPattern& p : testsupport::BulletPatternCorpus()) {
        // Only the project's own patterns count, so coverage does not depend on the others in the
        // corpus.
        if (!p.ours) {
            continue;
        }
        const auto loaded = platform::BulletPattern::Load(p.file, p.name);
        ASSERT_TRUE(loaded.pattern) << loaded.Text(loaded.errors.front());
        orientations.insert(loaded.pattern->GetOrientation());
        // New for each pattern: nodes are known by address, and an address may be used again once
        // an earlier pattern has been freed. The top actions of one pattern share it.
        std::set<const BulletNode*> seen;
        for (const BulletNode* top : loaded.pattern->GetTopActions()) {
            Walk(top, reach, seen);
        }
        // The source text is kept as well, because the nodes visited by Walk do not show which
        // variables and operators an expression uses.
        text += ReadFile(p.file);
    }
    for (K k : {K::Bullet, K::Action, K::Fire, K::ChangeDirection, K::ChangeSpeed, K::Accel, K::Wait, K::Vanish,
                K::Repeat, K::Direction, K::Speed, K::Horizontal, K::Vertical, K::Term, K::Times, K::BulletRef,
                K::ActionRef, K::FireRef, K::Param, K::Trigger}) {
        EXPECT_TRUE(reach.kinds.contains(k)) << "element " << static_cast<int>(k);
    }
    // Aim is asked of directions alone; the loop below leaves it out for speeds and accelerations.
    for (T t : {T::Default, T::Aim, T::Absolute, T::Relative, T::Sequence}) {
        EXPECT_TRUE(reach.types.contains({K::Direction, t})) << "direction type " << static_cast<int>(t);
    }
    for (K k : {K::Speed, K::Horizontal, K::Vertical}) {
        for (T t : {T::Default, T::Absolute, T::Relative, T::Sequence}) {
            EXPECT_TRUE(reach.types.contains({k, t})) << "element " << static_cast<int>(k) << " type "
                                                      << static_cast<int>(t);
        }
    }
    EXPECT_EQ(orientations.size(), 3u);
    // Plain substrings of all sources joined together, so one pattern using a word is enough, and
    // "1 / 0" also satisfies " / ".
    for (const char* word : {"$rand", "$rank", "$1", "$2", " % ", " / ", "-(", "1 / 0"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}
