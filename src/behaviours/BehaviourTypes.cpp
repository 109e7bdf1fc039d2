/*
 * Binds eight behaviour classes to the names they carry in the registry. RegisterBehaviours is the
 * one function visible from outside, and it hands its registry on to a function in the unnamed
 * namespace. There each RegisterComponent call opens a chain that adds the category, the
 * description and pointers to members. A renamed member therefore fails to compile here, while the
 * quoted names are plain strings that nothing checks against the class.
 */
#include "behaviours/BehaviourTypes.h"

#include "behaviours/Background.h"
#include "behaviours/Bullet.h"
#include "behaviours/IncrementRenderQueue.h"
#include "behaviours/QuickResetTimescale.h"
#include "behaviours/Rotate.h"
#include "behaviours/TargetFrameRate.h"
#include "behaviours/TrackMouseMovement.h"
#include "behaviours/TxtImport.h"
#include "platform/data/Registry.h"
#include "platform/services/TextAssetField.h"

namespace game {

namespace {

using platform::RegisterComponent;

void RegisterSceneBehaviours(platform::Registry& registry) {
    RegisterComponent<Background>(registry, "Background")
        .Category("Behaviours")
        .Description("Scrolls the renderer's shared material vertically (\"_MainTex\" offset).")
        .Field("speed", &Background::speed, "Whole texture lengths per second of game time.")
        .Unit("texture lengths per second");
    // Bullet keeps speed as an int32_t, so a launch speed such as 7.5 cannot be held.
    RegisterComponent<Bullet>(registry, "Bullet")
        .Category("Behaviours")
        .Description("Launches the object's rigid body along its up direction when enabled.")
        .Field("speed", &Bullet::speed, "Launch speed in world units per second.")
        .Unit("world units per second");
    RegisterComponent<Rotate>(registry, "Rotate")
        .Category("Behaviours")
        .Description("Spins the object about its own axes.")
        .Field("m_RotationSpeed", &Rotate::m_RotationSpeed, "Degrees per second about the own x, y and z axes.")
        .Unit("degrees per second");
    // No field is offered because the 60 is fixed inside TargetFrameRate::Start.
    RegisterComponent<TargetFrameRate>(registry, "TargetFrameRate")
        .Category("Behaviours")
        .Description("Sets the target frame rate to 60 at start.");
    RegisterComponent<QuickResetTimescale>(registry, "QuickResetTimescale")
        .Category("Behaviours")
        .Description("Sets the time scale to 1 at start.");
    // UIText is listed as state, not as a field, because TxtImport::Start looks it up itself once
    // a text file is set, replacing whatever the reference held.
    RegisterComponent<TxtImport>(registry, "TxtImport")
        .Category("Behaviours")
        .Description("Fills the UIText on the same object with a text file at start.")
        .Field("TextToUse", &TxtImport::TextToUse, "The text file to show.")
        .State("UIText", &TxtImport::UIText);
    RegisterComponent<IncrementRenderQueue>(registry, "IncrementRenderQueue")
        .Category("Behaviours")
        .Description("Inert placeholder.");
    RegisterComponent<TrackMouseMovement>(registry, "TrackMouseMovement")
        .Category("Behaviours")
        .Description("Inert placeholder.");
}

} // namespace

// Each group of behaviours registers in its own function; add a call here for a new group.
void RegisterBehaviours(platform::Registry& registry) { RegisterSceneBehaviours(registry); }

} // namespace game
