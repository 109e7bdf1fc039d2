#pragma once
/// What a state's every-frame work waits on, gathered when its machine may go to sleep: at most one count
/// of time, and the variables whose writes could change what the actions do. While the machine sleeps its
/// regular phase only counts that time; the time running out or a write to a watched variable wakes it, and
/// its actions run in full again from that very phase. See StateMachine and docs/state-machines.md.

#include <array>
#include <cstddef>

#include "platform/fsm/FsmFwd.h"

namespace platform {

/// Whether a count of frame times has reached `length`, `frameTime` having been added last. Float sums of
/// a frame time fall just short of whole lengths (60 additions of 1/60 give 0.99999994), so a count within a
/// thousandth of that frame time of the end has reached it: a one-second wait at 60 frames a second ends on
/// its 60th frame, not its 61st. Every action that counts time, and a machine counting for it while asleep,
/// decide by this.
inline bool TimeIsUp(float count, float length, float frameTime) {
    return count >= length - frameTime * 0.001f;
}

class SleepPlan {
public:
    /// Most variables one sleeping state watches; a state reading more stays awake.
    static constexpr size_t kMaxWatches = 8;

    /// The action adds the frame's delta time to `elapsed` each regular phase and acts once it reaches
    /// `duration`: the machine counts for it while asleep (the same additions) and writes the count back
    /// into `elapsed` when it wakes. False when the state already counts time.
    bool CountTime(float& elapsed, float duration, bool realTime) {
        if (elapsed_ != nullptr) {
            return false;
        }
        elapsed_ = &elapsed;
        duration_ = duration;
        realTime_ = realTime;
        return true;
    }
    /// The action reads `p` every frame: a write to its bound variable wakes the machine (a constant or an
    /// unset parameter needs nothing). False when the state watches too many variables.
    bool Watch(const Parameter& p);
    /// Firing `event` now would do nothing: it is not set, or no transition of the machine takes it.
    bool FiresNothing(const EventParameter& event) const;

private:
    friend class StateMachine;
    explicit SleepPlan(const StateMachine& machine) : machine_(machine) {}

    const StateMachine& machine_;
    float* elapsed_ = nullptr;
    float duration_ = 0.0f;
    bool realTime_ = false;
    std::array<Variable*, kMaxWatches> watched_{};
    size_t watchCount_ = 0;
};

} // namespace platform
