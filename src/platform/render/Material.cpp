/*
 * Looks names up with find, so asking for an unset property gives a default without adding an
 * entry.
 */
#include "platform/render/Material.h"

namespace platform {

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = offsets_.find(name);
    return it == offsets_.end() ? Vector2{} : it->second;
}

} // namespace platform
