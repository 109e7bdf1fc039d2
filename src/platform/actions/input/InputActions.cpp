/*
 * Connects the input actions to the loader: it registers the reader of the "input" scene setting,
 * then each action with its fields, and checks that the names the actions use exist in an input
 * map. A name the scene file gives reaches CheckName through the field traits, a name left at its
 * default through the hook that CheckDefaultName installs. Both paths defer the check to the load
 * context, so it sees the finished map wherever "input" stands in the file. Only constant names
 * are checked, as a name bound to a variable is not known at load time.
 */
#include "platform/actions/input/InputActions.h"

#include "platform/actions/input/GetAxis.h"
#include "platform/actions/input/GetAxis2D.h"
#include "platform/actions/input/GetButton.h"
#include "platform/actions/input/GetButtonDown.h"
#include "platform/actions/input/GetButtonUp.h"
#include "platform/actions/input/GetPointer.h"
#include "platform/actions/input/InputMapSetting.h"
#include "platform/actions/input/InputNameTraits.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/InputMap.h"

namespace platform {

namespace inputdetail {

// Looks the name up in the table of its kind and gathers that table's names for the spelling hint.
// A miss is an error against the scene's own map but only a warning against the defaults. Must run
// after the "input" setting was read, or a scene with its own map would be checked against the
// defaults.
void CheckName(InputNameKind kind, const std::string& name, LoadContext& ctx, const std::string& pointer,
               const std::string& note) {
    bool own = false;
    const InputBindings& b = BindingsForCheck(ctx.GetScene(), own);
    bool found = false;
    std::vector<std::string> names;
    const char* what = "button";
    if (kind == InputNameKind::Button) {
        found = b.buttons.count(name) != 0;
        names = b.ButtonNames();
    } else if (kind == InputNameKind::Axis) {
        what = "axis";
        found = b.axes.count(name) != 0;
        for (const auto& [n, s] : b.axes) {
            names.push_back(n);
        }
    } else {
        // Whatever is neither Button nor Axis lands here, so a new InputNameKind would be looked
        // up among the 2D axes until it gets its own branch.
        what = "2D axis";
        found = b.axes2D.count(name) != 0;
        for (const auto& [n, a] : b.axes2D) {
            names.push_back(n);
        }
    }
    if (found) {
        return;
    }
    const std::string hint = DidYouMean(name, names);
    if (own) {
        ctx.Error(pointer, std::string("no ") + what + " \"" + name + "\" in the scene's input map" + note + hint);
    } else {
        ctx.Warning(pointer, std::string("no ") + what + " \"" + name +
                                 "\" in the default input map (this scene has no \"input\"; an earlier scene's map "
                                 "must name it)" + note + hint);
    }
}

// An action that leaves its name out reads its default name, which the scene's map must have as well.
template <class A, class Owner, InputNameKind K>
void CheckDefaultName(TypeBuilder<A>& builder, InputNameParameter<K> Owner::*member, const char* key) {
    // The hook covers the case the field traits do not handle: a key that is absent from the JSON.
    // `obj` must point to an A, and `member` may belong to a base of A, which is why Owner is a
    // separate template parameter.
    builder.Info().customLoad = [member, key](const json& j, void* obj, LoadContext& ctx, const std::string& p) {
        const InputNameParameter<K>& name = static_cast<const A*>(obj)->*member;
        if (!j.contains(key) && name.IsConstant()) {
            // The name, key and pointer are copied into the closure because it runs after this
            // hook has returned; the context is held by reference and has to outlive its deferred
            // checks. With a default of "Fire", the message gets the note (buttonName is not set,
            // so it is "Fire").
            ctx.Defer([&ctx, constant = name.GetConstant(), key = std::string(key), p] {
                CheckName(K, constant, ctx, p, " (" + key + " is not set, so it is \"" + constant + "\")");
            });
        }
    };
}

} // namespace inputdetail

void RegisterInputActions(Registry& registry) {
    registry.AddSceneSetting("input", LoadInputMapSetting);

    auto buttonDown = RegisterAction<GetButtonDown>(registry, "GetButtonDown");
    // The key has to be spelled as in the Field call below. With a different spelling j.contains
    // would miss a name that the file does give, and the check could report it as not set.
    inputdetail::CheckDefaultName(buttonDown, &GetButtonDown::buttonName, "buttonName");
    buttonDown
        .Category("Input")
        .Description("Sends an Event when a button of the input map goes down.")
        .Field("buttonName", &GetButtonDown::buttonName, "The name of the button in the input map.")
        .Field("sendEvent", &GetButtonDown::sendEvent, "Event to send when the button goes down.")
        .Field("storeResult", &GetButtonDown::storeResult,
               "Set to True in the frame the button goes down, False otherwise.");

    auto buttonUp = RegisterAction<GetButtonUp>(registry, "GetButtonUp");
    inputdetail::CheckDefaultName(buttonUp, &GetButtonUp::buttonName, "buttonName");
    buttonUp
        .Category("Input")
        .Description("Sends an Event when a button of the input map is released.")
        .Field("buttonName", &GetButtonUp::buttonName, "The name of the button in the input map.")
        .Field("sendEvent", &GetButtonUp::sendEvent, "Event to send when the button is released.")
        .Field("storeResult", &GetButtonUp::storeResult,
               "Set to True in the frame the button is released, False otherwise.");

    auto button = RegisterAction<GetButton>(registry, "GetButton");
    inputdetail::CheckDefaultName(button, &GetButton::buttonName, "buttonName");
    button
        .Category("Input")
        .Description("Gets the pressed state of a button of the input map.")
        .Field("buttonName", &GetButton::buttonName, "The name of the button in the input map.")
        .Field("storeResult", &GetButton::storeResult, "Store the held state in a bool variable.")
        .Field("heldEvent", &GetButton::heldEvent, "Event to send in every frame the button is held.")
        .Field("everyFrame", &GetButton::everyFrame, "Repeat every frame.");

    auto axis = RegisterAction<GetAxis>(registry, "GetAxis");
    inputdetail::CheckDefaultName(axis, &GetAxis::axisName, "axisName");
    axis
        .Category("Input")
        .Description("Gets the value of an axis of the input map, from -1 to 1.")
        .Field("axisName", &GetAxis::axisName, "The name of the axis in the input map.")
        .Field("multiplier", &GetAxis::multiplier, "Multiply the axis value by this, for a speed say.")
        .Field("store", &GetAxis::store, "Store the result in a float variable.")
        .Field("everyFrame", &GetAxis::everyFrame, "Repeat every frame.");

    auto axis2D = RegisterAction<GetAxis2D>(registry, "GetAxis2D");
    // The kind of name comes from the member's type, not from the key: GetAxis and GetAxis2D both
    // use "axisName".
    inputdetail::CheckDefaultName(axis2D, &GetAxis2D::axisName, "axisName");
    axis2D
        .Category("Input")
        .Description("Gets a 2D axis of the input map as a vector of length at most 1 (a diagonal is no faster "
                     "than a straight push).")
        .Field("axisName", &GetAxis2D::axisName, "The name of the 2D axis in the input map.")
        .Field("multiplier", &GetAxis2D::multiplier, "Multiply the vector by this, for a speed say.")
        .Field("storeVector", &GetAxis2D::storeVector, "Store the vector in a vector2 variable.")
        .Field("storeMagnitude", &GetAxis2D::storeMagnitude, "Store the vector's length in a float variable.")
        .Field("everyFrame", &GetAxis2D::everyFrame, "Repeat every frame.");

    // Has no call to CheckDefaultName, since none of its fields names an entry of the map. Each
    // Unit follows the Field it describes.
    RegisterAction<GetPointer>(registry, "GetPointer")
        .Category("Input")
        .Description("Gets the pointer (the mouse, or a touch): screen and world position, held state, and events "
                     "when it goes down and up.")
        .Field("camera", &GetPointer::camera,
               "The scene object whose camera maps the pointer into the world; none for the MainCamera.")
        .Field("planeZ", &GetPointer::planeZ, "The world position is where the camera's ray meets the plane z = planeZ.")
        .Unit("world units")
        .Field("storeScreenPosition", &GetPointer::storeScreenPosition,
               "Store the screen position, origin at the lower left corner.")
        .Unit("pixels")
        .Field("storeWorldPosition", &GetPointer::storeWorldPosition, "Store the world position.")
        .Unit("world units")
        .Field("storeIsDown", &GetPointer::storeIsDown, "Store whether the pointer is held (a mouse button or a touch).")
        .Field("downEvent", &GetPointer::downEvent, "Event to send when the pointer goes down.")
        .Field("upEvent", &GetPointer::upEvent, "Event to send when the pointer is released.")
        .Field("everyFrame", &GetPointer::everyFrame, "Repeat every frame; events need it.");
}

} // namespace platform
