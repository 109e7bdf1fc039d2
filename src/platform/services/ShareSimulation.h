#pragma once
/// Makes the engine's share service the simulated one and has it answer every share request after a number
/// of frames, for demos and scenario tests. Applied when the component is enabled.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace platform {

class ShareSimulation : public Behaviour {
public:
    /// Where the "user" sends the video; empty: the dialog is cancelled.
    std::vector<std::string> destinations;
    /// Engine frames between a request and its answer.
    int32_t answerAfterFrames = 30;
    /// Answer with a result that carries no list at all.
    bool answerWithoutList = false;

    void OnEnable() override;
};

} // namespace platform
