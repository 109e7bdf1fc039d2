/*
 * Describes the rendering, animation and UI types to the Registry, so that their data can be
 * reached by name. Each type is one chain of calls that starts with its registration and adds a
 * category, a description and its members. Fields are bound by member pointer, while properties
 * here have only a getter and expose state for reading. Order matters within a chain, as a unit
 * belongs to the field named just before it.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/Registry.h"
#include "platform/render/SpriteSheetFile.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorPlay.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderFields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIText.h"

namespace platform {

// The quoted names are independent of the C++ members: renaming a member changes only the pointer
// here, while changing a string changes the name under which the registry knows it.
void RegisterRenderTypes(Registry& registry) {
    RegisterComponent<Camera>(registry, "Camera")
        .Category("Rendering")
        .Description("Renders the scene's sprites into its viewport of the screen.")
        .Field("orthographic", &Camera::orthographic, "Orthographic instead of perspective projection.")
        .Field("orthographicSize", &Camera::orthographicSize, "Half the view height in world units.")
        .Unit("world units")
        .Field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees.")
        .Unit("degrees")
        .Field("nearClipPlane", &Camera::nearClipPlane, "Near clip distance.")
        .Unit("world units")
        .Field("farClipPlane", &Camera::farClipPlane, "Far clip distance.")
        .Unit("world units")
        .Field("rect", &Camera::rect, "Viewport as fractions of the screen [x, y, width, height].")
        .Unit("fractions of the screen")
        .Field("depth", &Camera::depth, "Cameras render in increasing depth.")
        .Field("backgroundColor", &Camera::backgroundColor, "Colour the viewport is cleared to.")
        .Property<bool>("hasProjectionOverride", [](const Camera& c) { return c.HasProjectionOverride(); }, nullptr)
        .Property<std::vector<float>>(
            "projectionMatrix",
            [](const Camera& c) {
                // Held in a local so that begin() and end() below belong to the same matrix. The
                // elements come out as one flat list, in the order the matrix stores them.
                const Matrix4x4 m = c.GetProjectionMatrix();
                return std::vector<float>(m.m.begin(), m.m.end());
            },
            nullptr);

    // The `sprite` and `sharedMaterial` fields rely on the FieldTraits specialisations in
    // RenderFields.h, so that include has to stay even though nothing here names it.
    RegisterComponent<SpriteRenderer>(registry, "SpriteRenderer")
        .Category("Rendering")
        .Description("Draws a sprite as a textured quad under the object's transform.")
        .Field("sprite", &SpriteRenderer::sprite, "The sprite to draw.")
        .Field("color", &SpriteRenderer::color, "Tint multiplied with the texture.")
        .Field("sortingOrder", &SpriteRenderer::sortingOrder, "Lower orders draw first.")
        .Field("flipX", &SpriteRenderer::flipX, "Mirror horizontally.")
        .Field("flipY", &SpriteRenderer::flipY, "Mirror vertically.")
        .Field("sharedMaterial", &SpriteRenderer::sharedMaterial,
               "Material shared with other renderers; its \"_MainTex\" offset shifts the texture.");
}

void RegisterAnimationTypes(Registry& registry) {
    // `frameIndex`, `tag` and `playing` report how far playback has come and cannot be set through
    // the registry. The starting tag is part of `animation` instead.
    RegisterComponent<Animator>(registry, "Animator")
        .Category("Rendering")
        .Description("Steps the sprite renderer's sprite through its frames while enabled.")
        .Field("frames", &Animator::frames, "Sprites shown in turn.")
        .Field("framesPerSecond", &Animator::framesPerSecond, "Frames per second of game time.")
        .Unit("frames per second")
        .Property<int32_t>("frameIndex", [](const Animator& a) { return a.GetFrameIndex(); }, nullptr)
        .Field("animation", &Animator::animation,
               "A sprite sheet and the tag it starts with; replaces frames and framesPerSecond when set.")
        .Field("loop", &Animator::loop, "The tag starts again after its last frame; otherwise it stops there.")
        .Field("endEvent", &Animator::endEvent,
               "Event sent to the object's state machines at the end of every pass of the tag.")
        .Property<std::string>("tag", [](const Animator& a) { return a.GetTag(); }, nullptr)
        .Property<bool>("playing", [](const Animator& a) { return a.IsPlaying(); }, nullptr);

    // An action for state machines, not a component, hence the different registration call. Its
    // `tag` and `loop` are settings of the action itself, apart from the Animator's members of the
    // same names.
    RegisterAction<AnimatorPlay>(registry, "AnimatorPlay")
        .Category("Animation")
        .Description("Makes the object's Animator play a tag of its sprite sheet, and finishes.")
        .Field("sceneNode", &AnimatorPlay::sceneNode, "The object whose Animator plays.")
        .Field("tag", &AnimatorPlay::tag, "Tag of the sheet to play; empty for every frame.")
        .Field("loop", &AnimatorPlay::loop, "Start the tag again after its last frame.");
}

void RegisterUITypes(Registry& registry) {
    // All three members are plain fields, so text, colour and size can be both read and set by
    // name.
    RegisterComponent<UIText>(registry, "UIText")
        .Category("UI")
        .Description("User-interface text shown on its object.")
        .Field("text", &UIText::text, "The text shown.")
        .Field("color", &UIText::color, "Text colour.")
        .Field("fontSize", &UIText::fontSize, "Size in screen pixels.")
        .Unit("screen pixels");
}

} // namespace platform
