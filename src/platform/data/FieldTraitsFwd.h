#pragma once
/// Names FieldTraits (the file form of a field type) for headers that refer to it without reading JSON;
/// the specialisations are in FieldTraits.h.

namespace platform {

template <class T, class Enable = void>
struct FieldTraits;

} // namespace platform
