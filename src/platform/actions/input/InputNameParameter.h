#pragma once
/// A string parameter that names a button, an axis or a 2D axis of the input map. It reads like any string
/// parameter; `check` tests a constant name against the scene's map (InputNameTraits.h).

#include "platform/fsm/ValueParameter.h"

namespace platform {

enum class InputNameKind { Button, Axis, Axis2D };

template <InputNameKind K>
class InputNameParameter : public StringParameter {
public:
    using StringParameter::StringParameter;
    using StringParameter::operator=;
};

using ButtonNameParameter = InputNameParameter<InputNameKind::Button>;
using AxisNameParameter = InputNameParameter<InputNameKind::Axis>;
using Axis2DNameParameter = InputNameParameter<InputNameKind::Axis2D>;

} // namespace platform
