#pragma once
/// Opens an address in the browser (through the hosting page when the game runs in one) and finishes.

#include "platform/fsm/Action.h"

namespace game {

class ApplicationOpenUrl : public platform::Action {
public:
    platform::StringParameter url;
    platform::StringParameter WebWindowTitle;

    void Reset() override;
    void OnEnter() override;
};

} // namespace game
