#pragma once
/// Shared declarations for actions: the frame phase an action's per-frame work runs in.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/EnumInfo.h"

namespace game {

class ActionsUtils {
public:
    enum class EveryFrameUpdateSelector : int32_t {
        OnRegularPhase = 0,
        OnLatePhase = 1,
        OnFixedPhase = 2,
    };
};

} // namespace game

namespace platform {

template <>
struct EnumInfo<game::ActionsUtils::EveryFrameUpdateSelector> {
    using E = game::ActionsUtils::EveryFrameUpdateSelector;
    static const std::vector<std::pair<E, const char*>>& Values() {
        static const std::vector<std::pair<E, const char*>> values{
            {E::OnRegularPhase, "OnRegularPhase"},
            {E::OnLatePhase, "OnLatePhase"},
            {E::OnFixedPhase, "OnFixedPhase"},
        };
        return values;
    }
};

} // namespace platform
