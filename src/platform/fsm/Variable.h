#pragma once
/// One named state-machine variable of a fixed kind. Machines and global stores own their variables;
/// parameters bound to a variable keep a pointer to it, so every reader sees a write at once.

#include <cstdint>
#include <string>

#include "platform/fsm/VariableKinds.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Variable;

/// A sleeping machine's interest in one variable: every write to the variable sets `*wake`. Linked into the
/// variable's list while the machine sleeps (see StateMachine); the variable's end unlinks it and wakes too.
struct VariableWatch {
    Variable* variable = nullptr;
    bool* wake = nullptr;
    VariableWatch* prev = nullptr;
    VariableWatch* next = nullptr;
};

class Variable {
public:
    Variable() : Variable({}, VariableKind::Float) {}
    Variable(std::string name, VariableKind kind);
    /// A copy has the value, not the watches; assigning over a variable is a write to it.
    Variable(const Variable& other) : name_(other.name_), kind_(other.kind_), value_(other.value_) {}
    Variable& operator=(const Variable& other);
    ~Variable();

    const std::string& GetName() const { return name_; }
    VariableKind GetKind() const { return kind_; }

    /// The value when the variable is of kind K, else K's default.
    template <VariableKind K>
    const typename VariableKindTraits<K>::Value& Get() const {
        if (const auto* v = std::get_if<static_cast<size_t>(K)>(&value_)) {
            return *v;
        }
        static const typename VariableKindTraits<K>::Value fallback = VariableKindTraits<K>::Default();
        return fallback;
    }
    /// Stores `v` when the variable is of kind K; a variable of another kind is left alone.
    template <VariableKind K>
    void Set(typename VariableKindTraits<K>::Value v) {
        if (auto* slot = std::get_if<static_cast<size_t>(K)>(&value_)) {
            *slot = std::move(v);
            Written();
        }
    }

    // The accessors by value type read and write the variable of that kind (a getter of another kind reads
    // the default, a setter of another kind does nothing).
    float GetFloat() const { return Get<VariableKind::Float>(); }
    void SetFloat(float v) { Set<VariableKind::Float>(v); }
    /// Int and enum variables both hold a 32-bit integer.
    int32_t GetInt() const { return kind_ == VariableKind::Enum ? Get<VariableKind::Enum>() : Get<VariableKind::Int>(); }
    void SetInt(int32_t v) {
        Set<VariableKind::Int>(v);
        Set<VariableKind::Enum>(v);
    }
    bool GetBool() const { return Get<VariableKind::Bool>(); }
    void SetBool(bool v) { Set<VariableKind::Bool>(v); }
    const std::string& GetString() const { return Get<VariableKind::String>(); }
    void SetString(std::string v) { Set<VariableKind::String>(std::move(v)); }
    Vector2 GetVector2() const { return Get<VariableKind::Vector2>(); }
    void SetVector2(Vector2 v) { Set<VariableKind::Vector2>(v); }
    Vector3 GetVector3() const { return Get<VariableKind::Vector3>(); }
    void SetVector3(Vector3 v) { Set<VariableKind::Vector3>(v); }
    Color GetColor() const { return Get<VariableKind::Color>(); }
    void SetColor(Color v) { Set<VariableKind::Color>(v); }
    /// Object variables hold any scene object or component; scene-object variables only scene objects
    /// (another object stored into one leaves it empty).
    Object* GetObject() const;
    void SetObject(Object* o);
    SceneObject* GetSceneObject() const;
    void SetSceneObject(SceneObject* o) { SetObject(o); }

    /// The stored value (the alternative's index is the kind), for dumping.
    const VariableValue& GetValue() const { return value_; }
    /// The stored value to load into in place; the loader calls Written() when done.
    VariableValue& ValueForLoading() { return value_; }

    /// Sets the value back to its kind's default.
    void Clear();

    /// Tells the watching machines that the value may have changed (the setters do this themselves).
    void Written() {
        if (watches_ != nullptr) {
            WakeWatches();
        }
    }
    void AddWatch(VariableWatch& watch);
    static void RemoveWatch(VariableWatch& watch);

private:
    void WakeWatches();

    std::string name_;
    VariableKind kind_ = VariableKind::Float;
    VariableValue value_;
    VariableWatch* watches_ = nullptr;
};

} // namespace platform
