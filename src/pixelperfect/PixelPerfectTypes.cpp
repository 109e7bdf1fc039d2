/*
 * Describes the pixel-perfect components to the registry: field names, help texts, units and state
 * values. Two enum tables pair the fit type and zoom mode with their names. The camera lists its
 * own members, while the plain object and the sprite share one helper, so both expose the same
 * set. The registered names are strings separate from the C++ identifiers, so renaming a member
 * does not rename its field.
 */
#include "pixelperfect/PixelPerfectTypes.h"

#include "pixelperfect/PixelPerfectCamera.h"
#include "pixelperfect/PixelPerfectObject.h"
#include "pixelperfect/PixelPerfectSprite.h"
#include "platform/data/Registry.h"

namespace platform {

// The specializations stand in the template's namespace and above the registration code, because a
// specialization must be declared before the first use that would instantiate it.
template <>
struct EnumInfo<game::PixelPerfectFitType> {
    static const std::vector<std::pair<game::PixelPerfectFitType, const char*>>& Values() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. A new enumerator has to be added to the table by hand.
        static const std::vector<std::pair<game::PixelPerfectFitType, const char*>> v{
            {game::PixelPerfectFitType::Retro, "Retro"}, {game::PixelPerfectFitType::Smooth, "Smooth"}};
        return v;
    }
};

template <>
struct EnumInfo<game::PixelPerfectZoomMode> {
    static const std::vector<std::pair<game::PixelPerfectZoomMode, const char*>>& Values() {
        // The numeric values come from the enum itself, so the order of the pairs does not change
        // what a name stands for.
        static const std::vector<std::pair<game::PixelPerfectZoomMode, const char*>> v{
            {game::PixelPerfectZoomMode::ConstantZoom, "ConstantZoom"},
            {game::PixelPerfectZoomMode::TargetHeight, "TargetHeight"}};
        return v;
    }
};

} // namespace platform

namespace game {

namespace {

// A template because the object and the sprite have different builder types. The members it names
// are found in PixelPerfectSprite through inheritance, so a field added here appears on both
// components.
template <class T>
void ObjectFields(platform::TypeBuilder<T>& b) {
    // Each Unit call follows the Field it describes, so keep such pairs together when inserting
    // fields.
    b.Field("pixelPerfectCamera", &T::pixelPerfectCamera,
            "Camera controller whose zoom and projection apply; the first active one when left empty.")
        .Field("fitType", &T::fitType, "Retro: whole art pixels; Smooth: whole screen pixels.")
        .Field("parallaxLayer", &T::parallaxLayer, "Parallax layer index; 0 is the plane z = 0.")
        .Field("pixelScale", &T::pixelScale, "Art pixels per sprite pixel.")
        .Unit("art pixels per sprite pixel")
        .Field("runContinously", &T::runContinously, "Snap again in every late phase.")
        .Field("useParentTransform", &T::useParentTransform, "Start every snap from the parent's position.")
        .Field("displayGrid", &T::displayGrid, "Debug display switch.")
        .State("spriteOrigin", &T::spriteOrigin)
        .State("fixedSpriteOrigin", &T::fixedSpriteOrigin)
        .State("fixedSpriteCenter", &T::fixedSpriteCenter)
        .State("pixelCorrection", &T::pixelCorrection);
}

} // namespace

void RegisterPixelPerfect(platform::Registry& registry) {
    using C = PixelPerfectCamera;
    // The zoom and the target height are both registered whichever mode is chosen; pixelZoomMode
    // tells which of them is the setting. The last entry is computed: it reports whether the
    // camera has a post-processing material and passes null in place of a second accessor.
    platform::RegisterComponent<C>(registry, "PixelPerfectCamera")
        .Category("Pixel perfect")
        .Description("Picks an integer zoom every frame, sizes the camera for it and snaps it to the art-pixel "
                     "grid while it renders.")
        .Field("fitType", &C::fitType, "Grid the camera's origin snaps to: art pixels or screen pixels.")
        .Field("targetPixelHeight", &C::targetPixelHeight, "Art pixels wanted across the viewport height.")
        .Unit("art pixels")
        .Field("parallaxLayerCount", &C::parallaxLayerCount, "Layers the layer colours spread their hues over.")
        .Field("cameraZoom", &C::cameraZoom, "Screen pixels per art pixel.")
        .Unit("screen pixels per art pixel")
        .Field("pixelatedPostProcessing", &C::pixelatedPostProcessing,
               "Render one screen pixel per art pixel and enlarge the image in post-processing.")
        .Field("heightError", &C::heightError, "Remaining mismatch of the zoom search in screen pixels.")
        .Unit("screen pixels")
        .Field("showGizmos", &C::showGizmos, "Debug display switch.")
        .Field("subpixelOffset", &C::subpixelOffset, "Shift of the snapping origin in screen pixels before halving.")
        .Unit("screen pixels")
        .Field("pixelZoomMode", &C::pixelZoomMode, "Which of cameraZoom and targetPixelHeight is the setting.")
        .State("cameraOrigin", &C::cameraOrigin)
        .State("fixedCameraOrigin", &C::fixedCameraOrigin)
        .State("pixelPerfectPosition", &C::pixelPerfectPosition)
        .State("regularPosition", &C::regularPosition)
        .State("resolutionHeight", &C::resolutionHeight)
        .Property<bool>("hasPostProcessingMaterial", [](const C& c) { return c.GetPostProcessingMaterial() != nullptr; },
                        nullptr);

    // The builder is kept in a variable because ObjectFields takes it by non-const reference and
    // goes on adding to it.
    auto object = platform::RegisterComponent<PixelPerfectObject>(registry, "PixelPerfectObject")
                      .Category("Pixel perfect")
                      .Description("Snaps the object's position and scale to the art-pixel grid.");
    ObjectFields(object);
    auto sprite = platform::RegisterComponent<PixelPerfectSprite>(registry, "PixelPerfectSprite")
                      .Category("Pixel perfect")
                      .Description("Snaps the top-left corner of the object's sprite to the art-pixel grid.");
    ObjectFields(sprite);
}

} // namespace game
