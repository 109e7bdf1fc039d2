#pragma once
/// Plays the actions of one bullet (or of the pattern's top actions) turn by turn: the commands of each
/// action in order, waits, repeats, references with parameters, and the gradual changes of direction,
/// speed and acceleration. Work per turn and nesting are bounded, so no pattern can stall a frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/bullets/BulletMotion.h"
#include "platform/bullets/BulletPattern.h"
#include "platform/bullets/BulletPatternHost.h"

namespace platform {

class BulletPatternRunner {
public:
    /// Commands one action sequence may run in one turn; the rest waits for the next turn.
    static constexpr int32_t kMaxCommandsPerTurn = 10000;
    /// Nested actions, references and repeats one sequence may hold at once (checked at load).
    static constexpr int32_t kMaxNesting = BulletPattern::kMaxNesting;

    /// Runs the pattern's top actions.
    explicit BulletPatternRunner(std::shared_ptr<const BulletPattern> pattern);
    /// Runs `actions` (action or actionRef nodes of `pattern`) with parameters $1.. = `params`.
    BulletPatternRunner(std::shared_ptr<const BulletPattern> pattern, std::span<const BulletNode* const> actions,
                        std::vector<float> params);

    /// One turn. `turn` grows by one per call; `motion` is the running bullet's state, changed in place.
    void Run(int32_t turn, BulletMotion& motion, BulletPatternHost& host);
    /// One turn that runs at most `budget` commands, taken from it; a sequence cut short carries on next turn
    /// and leaves `budget` at -1.
    void Run(int32_t turn, BulletMotion& motion, BulletPatternHost& host, int32_t& budget);
    /// Every sequence ran to its end and no change is in progress.
    bool IsFinished() const;
    const BulletPattern& GetPattern() const { return *pattern_; }

private:
    using Params = std::shared_ptr<const std::vector<float>>;
    struct Frame {
        std::span<const BulletNode* const> list;
        size_t index = 0;
        Params params;
        const BulletNode* repeatBody = nullptr; ///< set for a repeat frame
        int32_t repeatLeft = 0;
    };
    struct Change {
        int32_t firstTurn = 0;
        int32_t lastTurn = 0;
        float first = 0.0f;
        float last = 0.0f;
        bool active = false;
    };
    struct Sequence {
        std::vector<Frame> frames;
        int32_t actTurn = -1;
        std::optional<float> previousDirection;
        std::optional<float> previousSpeed;
        Change direction, speed, accelX, accelY;
        bool done = false;
    };

    void RunSequence(Sequence& s, int32_t turn, BulletMotion& motion, BulletPatternHost& host, int32_t& budget);
    void ApplyChanges(Sequence& s, int32_t turn, BulletMotion& motion);
    bool Push(Sequence& s, Frame frame);
    void Execute(Sequence& s, const BulletNode& node, const Params& params, BulletMotion& motion,
                 BulletPatternHost& host);
    void EnterAction(Sequence& s, const BulletNode& node, const Params& params, BulletPatternHost& host);
    void FireBullet(Sequence& s, const BulletNode& fire, const Params& params, BulletMotion& motion,
                    BulletPatternHost& host);
    float Eval(const BulletNode& node, const Params& params, BulletPatternHost& host) const;
    Params EvalParams(const BulletNode& ref, const Params& params, BulletPatternHost& host) const;
    float Direction(Sequence& s, const BulletNode& node, const Params& params, const BulletMotion& motion,
                    BulletPatternHost& host, bool remember);
    float Speed(Sequence& s, const BulletNode& node, const Params& params, const BulletMotion& motion,
                BulletPatternHost& host);

    std::shared_ptr<const BulletPattern> pattern_;
    std::vector<const BulletNode*> roots_;
    std::vector<Sequence> sequences_;
};

} // namespace platform
