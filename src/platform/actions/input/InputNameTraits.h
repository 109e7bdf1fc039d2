#pragma once
/// The scene-file form of input-name parameters: a string parameter whose constant must name a button or
/// axis of the scene's input map, checked once every key of the file was read. A scene without a map is
/// checked against the default map, and there a miss is only a warning: an earlier scene's map stays in
/// force over a scene load and may name it.

#include <string>

#include "platform/actions/input/InputMapSetting.h"
#include "platform/actions/input/InputNameParameter.h"
#include "platform/fsm/ParameterTraits.h"

namespace platform {

namespace inputdetail {
/// `note` follows the message (how the name came to be, when the file does not give it).
void CheckName(InputNameKind kind, const std::string& name, LoadContext& ctx, const std::string& pointer,
               const std::string& note = "");
} // namespace inputdetail

template <InputNameKind K>
struct FieldTraits<InputNameParameter<K>> {
    using Base = FieldTraits<StringParameter>;
    static std::string TypeName() {
        return K == InputNameKind::Button ? "button name parameter"
                                          : (K == InputNameKind::Axis ? "axis name parameter" : "2D axis name parameter");
    }
    static json Schema() { return Base::Schema(); }
    static void Load(const json& j, InputNameParameter<K>& out, LoadContext& ctx, const std::string& p) {
        Base::Load(j, out, ctx, p);
        if (out.IsConstant()) {
            const std::string name = out.GetConstant();
            ctx.Defer([&ctx, name, p] { inputdetail::CheckName(K, name, ctx, p); });
        }
    }
    static json Dump(const InputNameParameter<K>& v) { return Base::Dump(v); }
    static bool IsUnset(const InputNameParameter<K>& v) { return v.IsNone(); }
};

} // namespace platform
