#pragma once
/// Registers the render module's component types for scene files. Three functions, so that the runner can
/// keep the order in which `list-types` has always shown them (the 3D rigid body sits between them).

namespace platform {

class Registry;

/// Camera and SpriteRenderer.
void RegisterRenderTypes(Registry& registry);
/// Animator.
void RegisterAnimationTypes(Registry& registry);
/// UIText.
void RegisterUITypes(Registry& registry);

} // namespace platform
