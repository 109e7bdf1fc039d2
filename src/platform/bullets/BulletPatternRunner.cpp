/*
 * Interprets the command tree of a parsed pattern, one turn per call of Run. Each sequence keeps a
 * stack of frames: an action frame walks a list of commands, a repeat frame pushes its body again
 * until its count is used up. A turn first moves the running changes of direction, speed and
 * velocity on, then executes commands until a wait puts actTurn past the turn, the commands end or
 * a budget runs out. Fires go to the host with a new runner for the bullet's own actions, which
 * shares the pattern and so keeps the nodes alive.
 */
#include "platform/bullets/BulletPatternRunner.h"

#include <climits>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace platform {

namespace {

/// Whole turns from an expression value, the way patterns mean them (fractions dropped), kept in a range
/// where turn arithmetic cannot overflow.
int32_t Turns(float v) {
    // Written so that NaN gives 0 like negative values; 2.9 gives 2. The cap comes before the cast
    // because converting a float beyond the int range is undefined.
    if (!(v > 0.0f)) {
        return 0;
    }
    return v >= 1.0e7f ? 10000000 : static_cast<int32_t>(v);
}

/// `turn` plus `n` turns, saturating instead of overflowing.
int32_t Later(int32_t turn, int32_t n) {
    // Needs n >= 0, which Turns guarantees, or the subtraction itself could overflow.
    return turn > INT32_MAX - n ? INT32_MAX : turn + n;
}

/// Speeds are kept finite and within a range where positions stay meaningful.
float SaneSpeed(float v) {
    constexpr float kMax = 1.0e6f;
    return std::isfinite(v) ? Clamp(v, -kMax, kMax) : 0.0f;
}

} // namespace

// Needs a non-null pattern, and pattern_ declared before roots_, which is initialised from it.
BulletPatternRunner::BulletPatternRunner(std::shared_ptr<const BulletPattern> pattern)
    : pattern_(std::move(pattern)), roots_(pattern_->GetTopActions()) {
    // The top actions run side by side.
    auto none = std::make_shared<const std::vector<float>>();
    sequences_.resize(roots_.size());
    for (size_t i = 0; i < roots_.size(); ++i) {
        Frame root;
        // The span points into roots_, so that vector must not change while the runner lives.
        root.list = std::span<const BulletNode* const>(&roots_[i], 1);
        root.params = none;
        sequences_[i].frames.push_back(std::move(root));
    }
}

BulletPatternRunner::BulletPatternRunner(std::shared_ptr<const BulletPattern> pattern,
                                         std::span<const BulletNode* const> actions, std::vector<float> params)
    : pattern_(std::move(pattern)), roots_(actions.begin(), actions.end()) {
    // A bullet's actions run one after the other, each from the turn after the previous one ended.
    if (roots_.empty()) {
        return;
    }
    Frame root;
    root.list = roots_;
    root.params = std::make_shared<const std::vector<float>>(std::move(params));
    sequences_.resize(1);
    sequences_[0].frames.push_back(std::move(root));
}

bool BulletPatternRunner::IsFinished() const {
    for (const Sequence& s : sequences_) {
        if (!s.frames.empty() || s.direction.active || s.speed.active || s.accelX.active || s.accelY.active) {
            return false;
        }
    }
    return true;
}

void BulletPatternRunner::Run(int32_t turn, BulletMotion& motion, BulletPatternHost& host) {
    int32_t unlimited = INT32_MAX;
    // Lifts only the shared limit; each sequence is still held to kMaxCommandsPerTurn.
    Run(turn, motion, host, unlimited);
}

void BulletPatternRunner::Run(int32_t turn, BulletMotion& motion, BulletPatternHost& host, int32_t& budget) {
    for (Sequence& s : sequences_) {
        RunSequence(s, turn, motion, host, budget);
    }
}

void BulletPatternRunner::ApplyChanges(Sequence& s, int32_t turn, BulletMotion& motion) {
    const auto step = [turn](Change& c, float& value) {
        if (!c.active) {
            return;
        }
        // A change of speed from 1 to 3 at turn 10 with term 4 gives 1.5, 2 and 2.5 on turns 11 to
        // 13. On turn 14 this branch sets the exact end value and closes the change; a term of 0
        // also lands here on the next run.
        if (turn >= c.lastTurn) {
            value = c.last;
            c.active = false;
        } else {
            const float t = static_cast<float>(turn - c.firstTurn) / static_cast<float>(c.lastTurn - c.firstTurn);
            value = c.first + (c.last - c.first) * t;
        }
        value = std::isfinite(value) ? value : 0.0f;
    };
    if (s.direction.active) {
        step(s.direction, motion.direction);
        // The interpolation may run past a full circle, as from 350 to 370, so the result is
        // wrapped.
        motion.direction = Repeat360(motion.direction);
    }
    step(s.speed, motion.speed);
    step(s.accelX, motion.velocityX);
    step(s.accelY, motion.velocityY);
}

void BulletPatternRunner::RunSequence(Sequence& s, int32_t turn, BulletMotion& motion, BulletPatternHost& host,
                                      int32_t& shared) {
    // Changes come first and also during a wait, so commands of this turn read the updated motion.
    ApplyChanges(s, turn, motion);
    if (s.done) {
        return;
    }
    if (s.frames.empty()) {
        s.done = !s.direction.active && !s.speed.active && !s.accelX.active && !s.accelY.active;
        return;
    }
    // A negative actTurn means not started: the program begins on the first turn it is run,
    // whatever its number.
    if (s.actTurn < 0) {
        s.actTurn = turn;
    }
    int32_t budget = kMaxCommandsPerTurn;
    while (!s.frames.empty() && s.actTurn <= turn) {
        // Each pass costs one command, popping a frame and repeating included, so a huge repeat of
        // an empty action also stops here and resumes next turn.
        if (budget-- <= 0 || shared <= 0) {
            s.actTurn = turn + 1; // carry on next turn
            shared = shared <= 0 ? -1 : shared; // below zero: the shared budget cut work short
            break;
        }
        --shared;
        Frame& f = s.frames.back();
        if (f.repeatBody) {
            if (f.repeatLeft <= 0) {
                s.frames.pop_back();
                continue;
            }
            --f.repeatLeft;
            const BulletNode& body = *f.repeatBody;
            // Copied because entering the action pushes onto s.frames, which may move the frames
            // and leave f dangling.
            const Params params = f.params;
            EnterAction(s, body, params, host);
            continue;
        }
        if (f.index >= f.list.size()) {
            s.frames.pop_back();
            // Size 1 means the bottom frame is on top again. For a bullet with two actions it has
            // an entry left after the first, hence the pause; a top action's bottom frame has a
            // single entry and never stops here.
            if (s.frames.size() == 1 && s.frames[0].index < s.frames[0].list.size()) {
                break; // one of a bullet's actions ended: the next begins next turn
            }
            continue;
        }
        // The index moves before Execute, since a push may invalidate f and the frame must resume
        // after this node.
        const BulletNode& node = *f.list[f.index++];
        const Params params = f.params;
        Execute(s, node, params, motion, host);
    }
}

bool BulletPatternRunner::Push(Sequence& s, Frame frame) {
    if (static_cast<int32_t>(s.frames.size()) >= kMaxNesting) {
        s.frames.clear(); // cannot happen with a checked pattern; end the sequence rather than grow
        return false;
    }
    s.frames.push_back(std::move(frame));
    return true;
}

void BulletPatternRunner::EnterAction(Sequence& s, const BulletNode& node, const Params& params,
                                      BulletPatternHost& host) {
    Frame f;
    if (node.kind == BulletNodeKind::ActionRef) {
        // Arguments are evaluated with the caller's parameters; a plain nested action sees the
        // caller's own.
        f.params = EvalParams(node, params, host);
        f.list = node.target->commands;
    } else {
        f.params = params;
        f.list = node.commands;
    }
    Push(s, std::move(f));
}

float BulletPatternRunner::Eval(const BulletNode& node, const Params& params, BulletPatternHost& host) const {
    return node.expression.Evaluate(*params, host.GetRank(), host);
}

BulletPatternRunner::Params BulletPatternRunner::EvalParams(const BulletNode& ref, const Params& params,
                                                            BulletPatternHost& host) const {
    std::vector<float> values;
    values.reserve(ref.params.size());
    for (const BulletNode* p : ref.params) {
        // Evaluated once per call, so an argument with $rand keeps one number throughout the
        // called body.
        values.push_back(Eval(*p, params, host));
    }
    return std::make_shared<const std::vector<float>>(std::move(values));
}

float BulletPatternRunner::Direction(Sequence& s, const BulletNode& node, const Params& params,
                                     const BulletMotion& motion, BulletPatternHost& host, bool remember) {
    float d = Eval(node, params, host);
    switch (node.valueType) {
    case BulletValueType::Absolute:
        if (pattern_->GetOrientation() == BulletOrientation::Horizontal) {
            d -= 90.0f;
        }
        break;
    case BulletValueType::Relative:
        d += motion.direction;
        break;
    case BulletValueType::Sequence:
        // The first of a sequence has nothing to follow: it aims.
        d = s.previousDirection ? d + *s.previousDirection : host.GetAimDirection();
        break;
    default:
        d += host.GetAimDirection();
        break;
    }
    d = std::isfinite(d) ? Repeat360(d) : 0.0f;
    // Steering passes false, so it does not shift the angle the next sequence fire builds on.
    if (remember) {
        s.previousDirection = d;
    }
    return d;
}

float BulletPatternRunner::Speed(Sequence& s, const BulletNode& node, const Params& params, const BulletMotion& motion,
                                 BulletPatternHost& host) {
    float v = Eval(node, params, host);
    if (node.valueType == BulletValueType::Relative) {
        v += motion.speed;
    } else if (node.valueType == BulletValueType::Sequence) {
        // The first of a sequence ignores its own value: 0.5 three times gives speeds 1, 1.5 and
        // 2.
        v = s.previousSpeed ? v + *s.previousSpeed : 1.0f;
    }
    v = SaneSpeed(v);
    s.previousSpeed = v;
    return v;
}

void BulletPatternRunner::FireBullet(Sequence& s, const BulletNode& fire, const Params& params, BulletMotion& motion,
                                     BulletPatternHost& host) {
    std::optional<float> direction;
    std::optional<float> speed;
    if (fire.speed) {
        speed = Speed(s, *fire.speed, params, motion, host);
    }
    if (fire.direction) {
        direction = Direction(s, *fire.direction, params, motion, host, true);
    }
    const BulletNode* bullet = fire.body;
    Params bulletParams = params;
    if (bullet->kind == BulletNodeKind::BulletRef) {
        bulletParams = EvalParams(*bullet, params, host);
        bullet = bullet->target;
    }
    // What the bullet itself states wins over what its <fire> says (as shipped patterns expect).
    if (bullet->speed) {
        speed = Speed(s, *bullet->speed, bulletParams, motion, host);
    }
    if (bullet->direction) {
        direction = Direction(s, *bullet->direction, bulletParams, motion, host, true);
    }
    if (!speed) {
        speed = SaneSpeed(host.GetDefaultSpeed());
    }
    if (!direction) {
        direction = Repeat360(host.GetAimDirection());
    }
    // A sequence goes on from the bullet just fired, whatever gave its direction and speed.
    s.previousDirection = direction;
    // Filled-in values count too: after a default speed of 1, a sequence speed of 0.5 gives 1.5.
    s.previousSpeed = speed;
    std::unique_ptr<BulletPatternRunner> program;
    if (!bullet->commands.empty()) {
        program = std::make_unique<BulletPatternRunner>(pattern_, bullet->commands, *bulletParams);
    }
    host.Fire(*direction, *speed, std::move(program));
}

void BulletPatternRunner::Execute(Sequence& s, const BulletNode& node, const Params& params, BulletMotion& motion,
                                  BulletPatternHost& host) {
    switch (node.kind) {
    case BulletNodeKind::Action:
    case BulletNodeKind::ActionRef:
        EnterAction(s, node, params, host);
        break;
    case BulletNodeKind::Repeat: {
        // The count is evaluated once on entry, so a random one does not change between passes.
        int32_t times = Turns(Eval(*node.times, params, host));
        times = times > BulletPattern::kMaxRepeat ? BulletPattern::kMaxRepeat : times;
        if (times > 0) {
            Frame f;
            f.params = params;
            f.repeatBody = node.body;
            f.repeatLeft = times;
            Push(s, std::move(f));
        }
        break;
    }
    case BulletNodeKind::Fire:
        FireBullet(s, node, params, motion, host);
        break;
    case BulletNodeKind::FireRef:
        FireBullet(s, *node.target, EvalParams(node, params, host), motion, host);
        break;
    case BulletNodeKind::Wait:
        // From actTurn 10, a wait of 5.7 gives 15, and 0 lets the loop go on in the same turn.
        s.actTurn = Later(s.actTurn, Turns(Eval(node, params, host)));
        break;
    case BulletNodeKind::ChangeDirection: {
        const int32_t term = Turns(Eval(*node.term, params, host));
        const float from = motion.direction;
        float to = 0.0f;
        if (node.direction->valueType == BulletValueType::Sequence) {
            // The value is degrees per turn: 10 over a term of 72 makes 720, two full circles, so
            // no shorter way is sought.
            to = from + Eval(*node.direction, params, host) * static_cast<float>(term);
            to = std::isfinite(to) ? to : from;
        } else {
            // The shorter way round; half a turn goes against the sign of the plain difference.
            const float plain = Direction(s, *node.direction, params, motion, host, false) - from;
            // From 350 to 10, plain is -340 and other is 20, so the target becomes 370 and the
            // bullet turns by 20. At plain 180 both are equally long and other, -180, is taken.
            const float other = plain > 0.0f ? plain - 360.0f : plain + 360.0f;
            to = from + (std::fabs(plain) < std::fabs(other) ? plain : other);
        }
        s.direction = {s.actTurn, Later(s.actTurn, term), from, to, true};
        break;
    }
    case BulletNodeKind::ChangeSpeed: {
        const int32_t term = Turns(Eval(*node.term, params, host));
        float to = 0.0f;
        if (node.speed->valueType == BulletValueType::Sequence) {
            // Here the value is speed per turn: 0.5 over 4 turns adds 2 to the present speed.
            to = SaneSpeed(Eval(*node.speed, params, host) * static_cast<float>(term) + motion.speed);
        } else {
            to = Speed(s, *node.speed, params, motion, host);
        }
        s.speed = {s.actTurn, Later(s.actTurn, term), motion.speed, to, true};
        break;
    }
    case BulletNodeKind::Accel: {
        const int32_t term = Turns(Eval(*node.term, params, host));
        const bool horizontal = pattern_->GetOrientation() == BulletOrientation::Horizontal;
        // A horizontal pattern is drawn for a sideways screen: its axes swap.
        const BulletNode* xNode = horizontal ? node.vertical : node.horizontal;
        const BulletNode* yNode = horizontal ? node.horizontal : node.vertical;
        const auto accel = [&](const BulletNode* n, float current, Change& change, float sign) {
            // An axis the command does not name keeps whatever change it already has.
            if (!n) {
                return;
            }
            // The sign is applied before the type is looked at, so relative and per-turn values
            // are mirrored as well.
            const float v = sign * Eval(*n, params, host);
            float to = v;
            if (n->valueType == BulletValueType::Sequence) {
                to = current + v * static_cast<float>(term);
            } else if (n->valueType == BulletValueType::Relative) {
                to = current + v;
            }
            change = {s.actTurn, Later(s.actTurn, term), current, SaneSpeed(to), true};
        };
        accel(xNode, motion.velocityX, s.accelX, 1.0f);
        // Sideways, the pattern's "horizontal" runs up the screen.
        accel(yNode, motion.velocityY, s.accelY, horizontal ? -1.0f : 1.0f);
        break;
    }
    case BulletNodeKind::Vanish:
        // The sequence goes on after this; the host decides when the bullet leaves.
        host.Vanish();
        break;
    case BulletNodeKind::Trigger:
        host.Trigger(node.text);
        break;
    default:
        break;
    }
}

} // namespace platform
