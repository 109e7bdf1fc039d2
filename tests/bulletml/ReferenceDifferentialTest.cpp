// Runs our bullet-pattern engine and the reference BulletML library side by side, turn by turn, with the
// same random numbers, and compares bullet counts, directions, speeds and accelerations.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/BulletCorpus.h"
#include "../support/TempDir.h"
#include "platform/bullets/BulletPatternRunner.h"
#include "platform/math/MathUtil.h"

#if SHMUP_HAVE_BULLETML
// The base parser must come before the XML one.
#include <bulletml/bulletmlparser.h>

#include <bulletml/bulletmlparser-tinyxml.h>
#include <bulletml/bulletmlrunner.h>
#endif

namespace {

using platform::BulletMotion;
using platform::Vector2;

// Both engines take this many turns per pattern unless the bullet counts or motions differ earlier
// or the bullet limit is passed.
constexpr int kTurns = 600;
constexpr size_t kMaxCompared = 3000; // past this many bullets a pattern is compared no further
// Measured on x and y separately, from the origin. A bullet at exactly 2000 stays, because EndTurn
// drops only what is strictly beyond.
constexpr float kCull = 2000.0f;
const Vector2 kTarget{0.0f, -150.0f};
constexpr float kRank = 0.75f; // exact in binary, so truncated counts agree

/// The same numbers for both engines: a small generator, one instance each.
struct Numbers {
    // Both simulations start from this state and keep their own copy, so the draws match only
    // while both engines ask in the same order and equally often. One extra draw on either side
    // shifts every later number.
    uint32_t state = 12345u;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus, so no explicit
        // reduction is needed.
        state = state * 1664525u + 1013904223u;
        // The shift keeps the top 24 bits, which a float holds exactly, and the factor is 2^-24,
        // so the result is at least 0 and always below 1. The first draw has state 87628868,
        // shifted 342300, giving about 0.0204.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

// What a bullet is to either engine. Both sides use this same type, so EndTurn can serve both and
// Compare can read the motions field by field.
struct Body {
    Vector2 position;
    BulletMotion motion;
    // Only a mark: the bullet stays in the list until EndTurn, so no runner is destroyed while it
    // is still executing.
    bool vanished = false;
};

/// Moves the bullets that existed when the turn began, then drops vanished and far ones (both sides alike).
template <class B> void EndTurn(std::vector<std::unique_ptr<B>>& bullets, size_t existing) {
    // Bullets fired during this turn sit at the indices from existing upwards and are not moved,
    // so they spend their first turn at the point they were fired from.
    for (size_t i = 0; i < existing; ++i) {
        bullets[i]->body.position += bullets[i]->body.motion.WorldStep(1.0f);
    }
    // Erasing keeps the order of the remaining bullets, which Compare relies on when it pairs
    // bullet i of one engine with bullet i of the other. This pass covers the whole list,
    // including the bullets just fired.
    std::erase_if(bullets, [](const std::unique_ptr<B>& b) {
        return b->body.vanished || std::fabs(b->body.position.x) > kCull || std::fabs(b->body.position.y) > kCull;
    });
}

// Our engine.
struct OurBullet {
    // The runner is null for a bullet fired without a program; such a bullet just flies on with
    // the motion it was given.
    Body body;
    std::unique_ptr<platform::BulletPatternRunner> runner;
};

// Acts as the host for all of its runners at once. The callbacks do not say which bullet is
// asking, so Turn points running_ at the right body before each Run, and Fire, GetAimDirection and
// Vanish work on that body.
class OurSim : public platform::BulletPatternHost {
public:
    explicit OurSim(std::shared_ptr<const platform::BulletPattern> pattern)
        : root_(std::make_unique<platform::BulletPatternRunner>(pattern)) {}

    void Turn() {
        // Taken before anything runs, so that bullets fired in this turn neither run their program
        // nor move until the next one.
        const size_t existing = bullets.size();
        running_ = &rootBody_;
        root_->Run(turn_, rootBody_.motion, *this);
        // The root runs first and then the bullets, oldest first. All draw from one number stream,
        // so this order must stay the same as in RefSim::Turn.
        for (size_t i = 0; i < existing; ++i) {
            // Fire may grow the vector during Run, but each bullet lives in its own allocation, so
            // this pointer and the motion passed below stay valid.
            running_ = &bullets[i]->body;
            if (bullets[i]->runner) {
                bullets[i]->runner->Run(turn_, running_->motion, *this);
            }
        }
        // Comes after every runner has finished, since it may destroy bullets. It can leave
        // running_ pointing at a removed body, which does no harm because the next Turn sets it
        // again before use.
        EndTurn(bullets, existing);
        ++turn_;
    }

    float NextRandom() override { return numbers_.Next(); }
    float GetAimDirection() override { return platform::BulletAimDirection(running_->position, kTarget); }
    float GetRank() override { return kRank; }
    void Fire(float direction, float speed, std::unique_ptr<platform::BulletPatternRunner> program) override {
        auto b = std::make_unique<OurBullet>();
        // The new bullet starts where the firing body is now, before that body's own move at the
        // end of the turn.
        b->body.position = running_->position;
        b->body.motion.direction = direction;
        b->body.motion.speed = speed;
        b->runner = std::move(program);
        bullets.push_back(std::move(b));
    }
    void Vanish() override { running_->vanished = true; }
    // Ignored, because the reference gets the pattern with its triggers stripped and there is
    // nothing to compare with.
    void Trigger(const std::string&) override {}

    std::vector<std::unique_ptr<OurBullet>> bullets;

private:
    std::unique_ptr<platform::BulletPatternRunner> root_;
    // EndTurn moves only the bullets, so the root keeps its starting position and every shot it
    // fires leaves from there.
    Body rootBody_;
    Body* running_ = nullptr;
    int32_t turn_ = 0;
    Numbers numbers_;
};

#if SHMUP_HAVE_BULLETML

// The two types need each other: the runner calls back into the simulation, and the simulation
// owns runners. The four methods that use RefSim members are therefore defined after it.
class RefSim;

// Lets the library read and change a Body through its virtual calls. Unlike our host, each runner
// is tied to its own body, so only the creation of bullets needs RefSim::running_.
class RefRunner : public BulletMLRunner {
public:
    RefRunner(BulletMLParser* parser, RefSim& sim, Body& body) : BulletMLRunner(parser), sim_(sim), body_(body) {}
    // Used for fired bullets, which continue from a state the library hands over, while the
    // constructor above starts the root from the parsed document.
    RefRunner(BulletMLState* state, RefSim& sim, Body& body) : BulletMLRunner(state), sim_(sim), body_(body) {}

    double getBulletDirection() override { return body_.motion.direction; }
    double getAimDirection() override { return platform::BulletAimDirection(body_.position, kTarget); }
    double getBulletSpeed() override { return body_.motion.speed; }
    double getDefaultSpeed() override { return 1.0; }
    double getRank() override { return kRank; }
    void createSimpleBullet(double direction, double speed) override;
    void createBullet(BulletMLState* state, double direction, double speed) override;
    int getTurn() override;
    void doVanish() override { body_.vanished = true; }
    // The library works in doubles and may pass any angle, so it is narrowed and wrapped here: -90
    // is stored as 270.
    void doChangeDirection(double d) override { body_.motion.direction = platform::Repeat360(static_cast<float>(d)); }
    void doChangeSpeed(double s) override { body_.motion.speed = static_cast<float>(s); }
    // Replaces the component instead of adding to it; getBulletSpeedX returns the stored value to
    // the library.
    void doAccelX(double v) override { body_.motion.velocityX = static_cast<float>(v); }
    void doAccelY(double v) override { body_.motion.velocityY = static_cast<float>(v); }
    double getBulletSpeedX() override { return body_.motion.velocityX; }
    double getBulletSpeedY() override { return body_.motion.velocityY; }
    double getRand() override;

private:
    RefSim& sim_;
    // Not owned. The body must stay at the same address and outlive the runner, which the member
    // order in RefBullet and RefSim ensures.
    Body& body_;
};

// Members are destroyed in reverse order, so the runner goes before the body it refers to. Keep
// body declared first.
struct RefBullet {
    Body body;
    std::unique_ptr<RefRunner> runner;
};

// Mirrors OurSim step for step: same running order, same moment of moving and culling, same turn
// count. A change to one Turn must be made in the other, or the comparison reports differences
// that do not come from the engines.
class RefSim {
public:
    explicit RefSim(BulletMLParser* parser) : root_(std::make_unique<RefRunner>(parser, *this, rootBody_)) {}

    void Turn() {
        const size_t existing = bullets.size();
        running_ = &rootBody_;
        // Unlike our runner, this one is not passed the turn; it asks through getTurn, so turn_
        // may advance only after all runners are done.
        root_->run();
        for (size_t i = 0; i < existing; ++i) {
            running_ = &bullets[i]->body;
            if (bullets[i]->runner) {
                bullets[i]->runner->run();
            }
        }
        EndTurn(bullets, existing);
        ++turn_;
    }

    // Called through the running runner while Turn is iterating, so it only appends, and Turn's
    // fixed count keeps the new bullet out of the current loop.
    void Add(BulletMLState* state, double direction, double speed) {
        auto b = std::make_unique<RefBullet>();
        b->body.position = running_->position;
        b->body.motion.direction = platform::Repeat360(static_cast<float>(direction));
        b->body.motion.speed = static_cast<float>(speed);
        if (state) {
            // The runner keeps a reference to the body inside the heap object, and that address
            // does not change when b is moved into the vector below.
            b->runner = std::make_unique<RefRunner>(state, *this, b->body);
        }
        bullets.push_back(std::move(b));
    }

    std::vector<std::unique_ptr<RefBullet>> bullets;
    int32_t turn_ = 0;
    Numbers numbers_;

private:
    // Must stay above root_, whose runner holds a reference to it.
    Body rootBody_;
    std::unique_ptr<RefRunner> root_;
    Body* running_ = nullptr;
};

void RefRunner::createSimpleBullet(double direction, double speed) {
    sim_.Add(nullptr, direction, speed);
}
void RefRunner::createBullet(BulletMLState* state, double direction, double speed) {
    sim_.Add(state, direction, speed);
}
int RefRunner::getTurn() {
    return sim_.turn_;
}
double RefRunner::getRand() {
    return sim_.numbers_.Next();
}

// The shorter way round between two directions. For 359.98 and 0.01 the wrapped difference is
// 359.97, so the gap is about 0.03 and not almost a full turn.
float AngleGap(float a, float b) {
    const float d = platform::Repeat360(a - b);
    return d > 180.0f ? 360.0f - d : d;
}

// The tolerance is 0.001 for values up to 1 in size and one part in a thousand above that, so 200
// and 200.1 pass. A NaN on either side makes the comparison false and is reported as a difference.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-3f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

/// Empty when both engines agree for kTurns turns, else the first difference.
std::string Compare(const std::string& xml, const std::string& name, const testsupport::TempDir& dir) {
    auto ours = platform::BulletPattern::Parse(xml, name);
    // The reference is not consulted when our parser fails; the first error becomes the reported
    // difference.
    if (!ours.pattern) {
        return "our parser rejected it: " + ours.Text(ours.errors.front());
    }
    // The reference knows no <trigger>.
    const std::string stripped = std::regex_replace(xml, std::regex("<trigger>[^<]*</trigger>"), "");
    // The reference parser is given a path, not text, so the stripped pattern has to go through a
    // file.
    const std::string path = dir.Write("ref.xml", stripped);
    BulletMLParserTinyXML parser(path.c_str());
    // Has to run before RefSim is made, because the root runner takes its actions from the parsed
    // tree. The parser is also declared before the simulation and so outlives it.
    parser.build();

    OurSim a(ours.pattern);
    RefSim b(&parser);
    for (int turn = 0; turn < kTurns; ++turn) {
        a.Turn();
        b.Turn();
        std::ostringstream where;
        where << name << ", turn " << turn << ": ";
        // Checked before the loop below, which indexes both lists with the same i and would
        // otherwise run past the shorter one.
        if (a.bullets.size() != b.bullets.size()) {
            where << a.bullets.size() << " bullets, the reference has " << b.bullets.size();
            return where.str();
        }
        for (size_t i = 0; i < a.bullets.size(); ++i) {
            const BulletMotion& m = a.bullets[i]->body.motion;
            const BulletMotion& r = b.bullets[i]->body.motion;
            // Directions may differ by 0.05 degrees, measured around the circle. Positions are not
            // compared directly; a drift shows only through what depends on them, such as aimed
            // directions or culling.
            if (AngleGap(m.direction, r.direction) > 0.05f || !Near(m.speed, r.speed) ||
                !Near(m.velocityX, r.velocityX) || !Near(m.velocityY, r.velocityY)) {
                where << "bullet " << i << " has direction " << m.direction << " speed " << m.speed << " accel ("
                      << m.velocityX << ", " << m.velocityY << "), the reference " << r.direction << " " << r.speed
                      << " (" << r.velocityX << ", " << r.velocityY << ")";
                return where.str();
            }
        }
        // Tested after the comparison, so the turn that first passes the limit is still checked.
        // Stopping here counts as agreement.
        if (a.bullets.size() > kMaxCompared) {
            break;
        }
    }
    return {};
}

/// Patterns written to reach every command and value type.
const char* const kOwnPatterns[] = {
    // Aimed, absolute, relative and sequence directions; sequence speeds; nested repeats.
    R"(<bulletml type="vertical"><action label="top">
      <repeat><times>4</times><action>
        <fire><direction type="absolute">90</direction><speed>2</speed><bullet/></fire>
        <repeat><times>5</times><action>
          <fire><direction type="sequence">15</direction><speed type="sequence">0.2</speed><bullet/></fire>
        </action></repeat>
        <fire><direction type="relative">10</direction><bullet><speed>1.5</speed></bullet></fire>
        <fire><bullet/></fire>
        <wait>7</wait>
      </action></repeat></action></bulletml>)",
    // References with parameters, $rand and $rank, expressions.
    R"(<bulletml>
      <action label="top"><repeat><times>6</times><actionRef label="ring"><param>3 + $rand * 4</param>
        <param>$rank * 2</param></actionRef></repeat></action>
      <action label="ring"><repeat><times>$1</times><action>
        <fireRef label="f"><param>$2 + 1</param></fireRef></action></repeat><wait>(10 - $1) * 2 + 1</wait></action>
      <fire label="f"><direction type="sequence">360 / 5</direction><speed>$1</speed><bulletRef label="b"><param>-$1</param></bulletRef></fire>
      <bullet label="b"><action><wait>20</wait><changeSpeed><speed>$1 * -0.5</speed><term>30</term></changeSpeed></action></bullet>
      </bulletml>)",
    // Gradual changes: direction (aim, absolute, relative, sequence), speed (relative, sequence), accel.
    R"(<bulletml>
      <action label="top1"><repeat><times>20</times><action>
        <fire><direction>$rand * 40 - 20</direction><speed>1</speed><bulletRef label="turner"/></fire>
        <wait>9</wait></action></repeat></action>
      <action label="top2"><wait>3</wait><fire><speed>0.5</speed><bullet><action>
        <accel><horizontal>1</horizontal><vertical type="relative">-0.5</vertical><term>40</term></accel>
        <wait>50</wait>
        <accel><horizontal type="sequence">0.01</horizontal><term>60</term></accel>
        <changeSpeed><speed type="sequence">0.02</speed><term>50</term></changeSpeed>
      </action></bullet></fire></action>
      <bullet label="turner"><action>
        <changeDirection><direction type="absolute">270</direction><term>30</term></changeDirection><wait>30</wait>
        <changeDirection><direction type="relative">-120</direction><term>20</term></changeDirection><wait>25</wait>
        <changeDirection><direction>0</direction><term>40</term></changeDirection><wait>45</wait>
        <changeDirection><direction type="sequence">3</direction><term>30</term></changeDirection>
        <changeSpeed><speed type="relative">1</speed><term>10</term></changeSpeed><wait>40</wait>
        <vanish/></action></bullet>
      </bulletml>)",
    // Bullets that fire, with several actions each (run one after the other), and triggers (which the
    // reference never sees).
    R"(<bulletml>
      <action label="top"><repeat><times>3</times><action><fire><direction type="absolute">180</direction>
        <bulletRef label="parent"/></fire><trigger>volley</trigger><wait>40</wait></action></repeat></action>
      <bullet label="parent"><speed>2</speed><actionRef label="spray"/><action><wait>30</wait><vanish/></action></bullet>
      <action label="spray"><wait>10</wait><repeat><times>8</times><action>
        <fire><direction type="sequence">45</direction><speed>1</speed><bullet/></fire></action></repeat>
        <trigger>burst</trigger></action>
      </bulletml>)",
    // A horizontal pattern with absolute directions and accel.
    R"(<bulletml type="horizontal"><action label="top">
      <repeat><times>10</times><action>
        <fire><direction type="absolute">0</direction><speed>1</speed><bullet><action>
          <accel><horizontal>0.5</horizontal><vertical>-0.25</vertical><term>20</term></accel></action></bullet></fire>
        <fire><direction type="absolute">270</direction><bullet/></fire><wait>5</wait>
      </action></repeat></action></bulletml>)",
};

#endif

} // namespace

#if SHMUP_HAVE_BULLETML

TEST(ReferenceDifferential, OwnPatternsAgreeTurnByTurn) {
    testsupport::TempDir dir;
    int index = 0;
    // EXPECT lets the remaining patterns run after one differs, and the generated name (own0, own1
    // and so on) tells which entry of the table failed.
    for (const char* xml : kOwnPatterns) {
        const std::string name = "own" + std::to_string(index++);
        EXPECT_EQ(Compare(xml, name, dir), "");
    }
}

TEST(ReferenceDifferential, ShippedPatternsAgreeTurnByTurn) {
    const testsupport::BulletCorpus corpus;
    if (corpus.Files().empty()) {
        GTEST_SKIP() << "pattern corpus unavailable: " << corpus.Error();
    }
    testsupport::TempDir dir;
    int agreed = 0;
    for (const auto& file : corpus.Files()) {
        std::ifstream in(file, std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string difference = Compare(xml, file.filename().string(), dir);
        EXPECT_EQ(difference, "");
        // A bool adds as 0 or 1, so this counts the patterns without a difference.
        agreed += difference.empty();
    }
    std::cout << agreed << " of " << corpus.Files().size() << " shipped patterns agree\n";
}

#else

// Keeps the same test name in builds without the library, so it appears as skipped instead of
// vanishing from the results.
TEST(ReferenceDifferential, OwnPatternsAgreeTurnByTurn) {
    GTEST_SKIP() << "built without the reference BulletML library (apt-get install libbulletml-dev)";
}

#endif
