#pragma once
/// One named state-machine variable of a fixed kind. Machines and global stores own their variables;
/// parameters bound to a variable keep a pointer to it, so every reader sees a write at once.

#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

enum class VariableKind : uint8_t { Float, Int, Bool, String, Vector2, Vector3, Color, Enum, Object, SceneObject };

/// The file name of a kind ("float", "sceneObject", ...).
const char* VariableKindName(VariableKind kind);
/// The kind a file name denotes; false when the name is unknown.
bool ParseVariableKind(const std::string& name, VariableKind& out);

class Variable {
public:
    Variable() = default;
    Variable(std::string name, VariableKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& GetName() const { return name_; }
    VariableKind GetKind() const { return kind_; }

    // Each getter reads the slot of its kind; a variable of another kind reads that slot's default.
    float GetFloat() const { return float_; }
    void SetFloat(float v) { float_ = v; }
    /// Int and enum variables share the integer slot.
    int32_t GetInt() const { return int_; }
    void SetInt(int32_t v) { int_ = v; }
    bool GetBool() const { return bool_; }
    void SetBool(bool v) { bool_ = v; }
    const std::string& GetString() const { return string_; }
    void SetString(std::string v) { string_ = std::move(v); }
    Vector2 GetVector2() const { return {vector_.x, vector_.y}; }
    void SetVector2(Vector2 v) { vector_ = {v.x, v.y, 0.0f}; }
    Vector3 GetVector3() const { return vector_; }
    void SetVector3(Vector3 v) { vector_ = v; }
    Color GetColor() const { return color_; }
    void SetColor(Color v) { color_ = v; }
    /// Object variables hold any scene object or component; scene-object variables only scene objects.
    Object* GetObject() const { return kind_ == VariableKind::SceneObject ? sceneObject_.Get() : object_.Get(); }
    void SetObject(Object* o);
    SceneObject* GetSceneObject() const { return sceneObject_.Get(); }
    void SetSceneObject(SceneObject* o) {
        sceneObject_ = o;
        object_ = o;
    }

    /// Sets every slot back to its default.
    void Clear();

private:
    std::string name_;
    VariableKind kind_ = VariableKind::Float;
    float float_ = 0.0f;
    int32_t int_ = 0;
    bool bool_ = false;
    Vector3 vector_{};
    Color color_{};
    std::string string_;
    Ref<Object> object_;
    Ref<SceneObject> sceneObject_;
};

} // namespace platform
