#pragma once
/// State-machine action: a control panel for the scene's tweens. At state entry it applies the controls
/// that are switched on (complete, go to a time, flip, play, pause, restart, rewind, play forward, play
/// backwards, smooth rewind, in that order) to every tween or to those with a given id or target, and
/// finishes.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fsm/Action.h"
#include "platform/fsm/ValueParameter.h"
#include "platform/tween/TweenSelector.h"

namespace game {

enum class ControlsSelect : int32_t { All = 0, ByTagId = 1, ById = 2, BySceneNodeId = 3 };

class TweenControls : public platform::Action {
public:
    /// The note shown as the action's description in the editor.
    static constexpr const char* kDescriptionNote =
        "Beta: needs version 1.0.665 or later of the tween package.";

    ControlsSelect tagType = ControlsSelect::All;  ///< a plain setting; reset leaves it as it is
    platform::StringParameter tag;
    platform::StringParameter orInputID;
    platform::SceneObjectParameter sceneNode;
    platform::BoolParameter setComplete;
    platform::FloatParameter goToTime;
    platform::BoolParameter setFlip;
    platform::BoolParameter play;
    platform::BoolParameter pause;
    platform::BoolParameter restart;
    platform::BoolParameter rewind;
    platform::BoolParameter smoothRewind;
    platform::BoolParameter forward;
    platform::BoolParameter backwards;
    platform::BoolParameter resetOnExit{false};  ///< reset leaves it as it is
    std::string descriptionArea = kDescriptionNote;

    void Reset() override;
    void OnEnter() override;

    /// Runs the selected controls on the selected tweens.
    void Setup();

private:
    /// The tweens `tagType` reaches now; nothing for values outside the enumeration.
    std::optional<platform::TweenSelector> Selection() const;
};

} // namespace game
