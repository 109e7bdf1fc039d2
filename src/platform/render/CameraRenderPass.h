#pragma once
/// The engine's render pass: each enabled camera, in increasing depth, renders into its viewport of the
/// frame: the pre-render hooks of the behaviours on its object, the draw, their post-render hooks, then
/// their post-processing chain (source image to destination image).

namespace platform {

class Engine;
class Image;

class CameraRenderPass {
public:
    /// Installs the pass on `engine` unless a pass is installed already. Every camera calls it when it is
    /// added to an object, so an engine renders as soon as it has a camera; the runner installs it at start.
    static void Install(Engine& engine);
    /// One frame of the current scene into `frame`, sized to the display and cleared to black where no
    /// camera covers it. `rendered` and `processed` are a camera's image and the other side of its
    /// post-processing chain, kept by the installed pass from frame to frame.
    static void Render(Engine& engine, Image& frame, Image& rendered, Image& processed);
};

} // namespace platform
