#pragma once
/// The names of an enumeration's values for scene files and dumps. Specialise it beside the enumeration:
///   template <> struct EnumInfo<Ease> {
///       static const std::vector<std::pair<Ease, const char*>>& Values();  // names by value
///   };
/// Fields and parameters of the enumeration then read its names (and plain integers) and write its names.

#include <utility>
#include <vector>

namespace platform {

template <class E>
struct EnumInfo;

} // namespace platform
