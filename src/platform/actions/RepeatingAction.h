#pragma once
/// Base of the standard actions that act once at entry or, with `everyFrame`, again in every regular phase.

#include "platform/fsm/Action.h"

namespace platform::stdactions {

/// Do at entry, then finish unless `everyFrame`.
class RepeatingAction : public Action {
public:
    bool everyFrame = false;

    void OnEnter() override {
        Do();
        if (!everyFrame && !IsFinished()) {
            Finish();
        }
    }
    void OnUpdate() override { Do(); }

protected:
    virtual void Do() = 0;
};

} // namespace platform::stdactions
