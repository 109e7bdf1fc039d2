#pragma once
/// Measures two scene objects against each other and writes the result to a float variable, at entry and,
/// with `everyFrame`, in every regular phase: the straight-line distance or the distance along one world
/// axis, or with `getNegative` the signed coordinates of the first object's position in the target's local
/// space (its position, rotation and scale undone).
///
/// Writes nothing when an object or the result variable is missing, when `selectDistanceType` is none of
/// the four values, or when the result would not be finite (a target scaled to 0 with `getNegative`).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/EnumInfo.h"
#include "platform/fsm/Action.h"

namespace game {

class GetTransformDistance : public platform::Action {
public:
    /// Which measurement; stored as a 32-bit integer, so a file may hold a value outside the four.
    enum class distanceSelect : int32_t {
        Vector3Distance = 0,  ///< straight line; with getNegative: local y + x, then + z
        xDistance = 1,        ///< |x1 - x2|; with getNegative: local x
        yDistance = 2,        ///< |y1 - y2|; with getNegative: local y
        zDistance = 3,        ///< |z1 - z2|; with getNegative: local z
    };

    platform::OwnerOrObject sceneNode;
    platform::SceneObjectParameter target;
    distanceSelect selectDistanceType = distanceSelect::Vector3Distance;
    platform::BoolParameter getNegative;
    platform::FloatVariableParameter storeResult;
    bool everyFrame = true;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

    /// One measurement into `storeResult` (or nothing, see above).
    void DoGetDistance();
};

} // namespace game

namespace platform {

template <>
struct EnumInfo<game::GetTransformDistance::distanceSelect> {
    using E = game::GetTransformDistance::distanceSelect;
    static const std::vector<std::pair<E, const char*>>& Values() {
        static const std::vector<std::pair<E, const char*>> values{
            {E::Vector3Distance, "Vector3Distance"},
            {E::xDistance, "xDistance"},
            {E::yDistance, "yDistance"},
            {E::zDistance, "zDistance"},
        };
        return values;
    }
};

} // namespace platform
