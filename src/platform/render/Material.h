#pragma once
/// A shader by name with named float properties, texture offsets and a main texture. Renderers share
/// materials; a change to a shared material shows on every renderer that uses it.

#include <map>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace platform {

class Material {
public:
    explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

    const std::string& GetShaderName() const { return shaderName_; }

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    /// The property's value, or `fallback` when it was never set.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    const std::map<std::string, float>& GetFloats() const { return floats_; }

    void SetTextureOffset(const std::string& name, Vector2 offset) { offsets_[name] = offset; }
    Vector2 GetTextureOffset(const std::string& name) const;
    const std::map<std::string, Vector2>& GetTextureOffsets() const { return offsets_; }

    std::shared_ptr<Texture> mainTexture;
    Color color = Color::White();
    std::string path;  ///< file it came from, empty when made in code

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector2> offsets_;
};

} // namespace platform
