#pragma once
/// 2D physics actions on the Rigidbody2D of an object, through its public operations only.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/actions/objects/ObjectActions.h"

namespace platform {

class Rigidbody2D;

/// Base: finds the Rigidbody2D on the object, warning when there is none.
class Rigidbody2DAction : public ObjectAction {
protected:
    void DoOn(SceneObject& object) final;
    virtual void DoOnBody(Rigidbody2D& body) = 0;
};

/// Sets the velocity; each set component of x, y overrides that of `vector`; none keeps the current one.
class SetVelocity2D : public Rigidbody2DAction {
public:
    Vector2Parameter vector;
    FloatParameter x;
    FloatParameter y;
    CoordinateSpace space = CoordinateSpace::World;  ///< Local: along the object's own axes

    void Reset() override;

protected:
    void DoOnBody(Rigidbody2D& body) override;
};

enum class ForceMode2D : int32_t {
    Force = 0,    ///< a continuous push: the velocity changes by force times the frame's delta time
    Impulse = 1,  ///< a kick: the velocity changes by force at once
};

/// Pushes a body. The physics world keeps masses to itself, so a force acts as on a body of unit mass.
class AddForce2D : public Rigidbody2DAction {
public:
    Vector2Parameter force;
    ForceMode2D mode = ForceMode2D::Force;
    CoordinateSpace space = CoordinateSpace::World;

    void Reset() override;

protected:
    void DoOnBody(Rigidbody2D& body) override;
};

class GetVelocity2D : public Rigidbody2DAction {
public:
    Vector2VariableParameter storeVector;
    FloatVariableParameter storeX;
    FloatVariableParameter storeY;
    FloatVariableParameter storeSpeed;

    void Reset() override;

protected:
    void DoOnBody(Rigidbody2D& body) override;
};

void RegisterPhysics2DActions(Registry& registry);

template <>
struct EnumInfo<ForceMode2D> {
    static const std::vector<std::pair<ForceMode2D, const char*>>& Values() {
        static const std::vector<std::pair<ForceMode2D, const char*>> values{
            {ForceMode2D::Force, "Force"},
            {ForceMode2D::Impulse, "Impulse"},
        };
        return values;
    }
};

} // namespace platform
