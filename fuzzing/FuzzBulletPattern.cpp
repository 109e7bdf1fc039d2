// Bullet patterns: any text either loads, and then runs for kTurns turns with every bullet's motion finite,
// or is refused with "FILE:LINE: problem" lines.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/bullets/BulletMotion.h"
#include "platform/bullets/BulletPattern.h"
#include "platform/bullets/BulletPatternRunner.h"

namespace {

// Parses the input as a pattern and, if that succeeds, plays it in a small simulation. Sim is the
// host that the pattern runners call back: Turn steps the root and then the bullets, Run points
// running_ at the one being stepped, and the callbacks act for that one. Fire adds to the list
// that Turn is walking, so the order inside Turn matters. Random numbers, rank and aim target are
// fixed or start from a fixed seed, so the host gives the same answers when an input is replayed.
constexpr int32_t kTurns = 240;
// The runner bounds each sequence's work per turn; this bounds the sequences.
constexpr size_t kMaxBullets = 48;

struct SimBullet {
    platform::Vector2 position;
    platform::BulletMotion motion;
    std::unique_ptr<platform::BulletPatternRunner> runner;
    bool vanished = false;
};

class Sim : public platform::BulletPatternHost {
public:
    explicit Sim(std::shared_ptr<const platform::BulletPattern> pattern) {
        root_.runner = std::make_unique<platform::BulletPatternRunner>(std::move(pattern));
    }

    void Turn(int32_t turn) {
        // Counted before the root runs, so a bullet fired in this turn first runs in the next one.
        // The loop indexes rather than iterates because Fire may reallocate the vector meanwhile.
        const size_t existing = bullets_.size();
        Run(root_, turn);
        for (size_t i = 0; i < existing; ++i) {
            Run(*bullets_[i], turn);
        }
        // Erasing waits until all runs are over: Vanish is called from inside a bullet's own
        // runner, which must not be destroyed while it executes.
        std::erase_if(bullets_, [](const std::unique_ptr<SimBullet>& b) { return b->vanished; });
    }

    float NextRandom() override {
        random_ = random_ * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 to just below 1: the largest,
        // 16777215, still fits a float exactly and does not round up to 1.
        return static_cast<float>(random_ >> 8) / 16777216.0f;
    }
    float GetAimDirection() override { return platform::BulletAimDirection(running_->position, {0.0f, -5.0f}); }
    float GetRank() override { return 0.5f; }
    void Fire(float direction, float speed, std::unique_ptr<platform::BulletPatternRunner> program) override {
        Check(direction, "fired direction");
        Check(speed, "fired speed");
        // Past the cap the shot is dropped together with its program, but only after its direction
        // and speed were checked.
        if (bullets_.size() >= kMaxBullets) {
            return;
        }
        auto b = std::make_unique<SimBullet>();
        b->position = running_->position;
        b->motion.direction = direction;
        b->motion.speed = speed;
        b->runner = std::move(program);
        bullets_.push_back(std::move(b));
    }
    void Vanish() override { running_->vanished = true; }
    void Trigger(const std::string& name) override {
        if (name.empty()) {
            fuzzsupport::Fail("a trigger without a name");
        }
    }

private:
    static void Check(float v, const char* what) {
        if (!std::isfinite(v)) {
            fuzzsupport::Fail(std::string(what) + " is not finite");
        }
    }
    void Run(SimBullet& b, int32_t turn) {
        // Set before the runner starts, since the callbacks it makes dereference running_.
        running_ = &b;
        if (b.runner) {
            b.runner->Run(turn, b.motion, *this);
        }
        Check(b.motion.direction, "direction");
        Check(b.motion.speed, "speed");
        Check(b.motion.velocityX, "accel x");
        Check(b.motion.velocityY, "accel y");
        b.position = b.position + b.motion.WorldStep(0.03125f);
    }

    SimBullet root_;
    std::vector<std::unique_ptr<SimBullet>> bullets_;
    SimBullet* running_ = nullptr;
    uint32_t random_ = 1;
};

bool IsLineMessage(const std::string& e) {
    const std::string prefix = "fuzz.xml:";
    size_t i = prefix.size();
    // For "fuzz.xml:12: bad", i starts at 9, the digits move it to 11, ": " matches there, and
    // text must follow from 13 on.
    if (e.rfind(prefix, 0) != 0 || i >= e.size() || !std::isdigit(static_cast<unsigned char>(e[i]))) {
        return false;
    }
    while (i < e.size() && std::isdigit(static_cast<unsigned char>(e[i]))) {
        ++i;
    }
    return e.compare(i, 2, ": ") == 0 && e.size() > i + 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    platform::BulletPattern::Result r = platform::BulletPattern::Parse(text, "fuzz.xml");
    if (!r.pattern) {
        if (r.errors.empty()) {
            fuzzsupport::Fail("a refused pattern without a message");
        }
        for (const platform::BulletPatternError& error : r.errors) {
            if (const std::string e = r.Text(error); !IsLineMessage(e)) {
                fuzzsupport::Fail("not a FILE:LINE: problem message: " + e);
            }
        }
        return 0;
    }
    if (!r.errors.empty()) {
        fuzzsupport::Fail("a loaded pattern with errors: " + r.Text(r.errors.front()));
    }
    Sim sim(r.pattern);
    for (int32_t turn = 0; turn < kTurns; ++turn) {
        sim.Turn(turn);
    }
    return 0;
}
