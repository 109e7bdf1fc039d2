#pragma once
/// The kind of 2D component EnableCollider2D's type pass switches (stored as a 32-bit integer).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/data/EnumInfo.h"

namespace game {

enum class Selection : int32_t { None = 0, Box = 1, Circle = 2, Edge = 3, Polygon = 4, Rigidbody = 5 };

} // namespace game

template <>
struct platform::EnumInfo<game::Selection> {
    static const std::vector<std::pair<game::Selection, const char*>>& Values() {
        static const std::vector<std::pair<game::Selection, const char*>> values{
            {game::Selection::None, "None"},       {game::Selection::Box, "Box"},
            {game::Selection::Circle, "Circle"},   {game::Selection::Edge, "Edge"},
            {game::Selection::Polygon, "Polygon"}, {game::Selection::Rigidbody, "Rigidbody"}};
        return values;
    }
};
