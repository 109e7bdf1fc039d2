/*
 * Queues screenshot requests and, when the engine calls the frame listener, writes each as a PNG
 * of the frame enlarged by its scale. The queue is emptied even if a write fails, so a failed
 * capture is logged and not tried again.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/PngFile.h"
#include "platform/runtime/Engine.h"

namespace platform {

ScreenCapture::ScreenCapture(Engine& engine) : engine_(engine) {
    listenerId_ = engine_.AddFrameListener([this](Engine& e) { ServeRequests(e.GetFrameImage()); });
    engine_.AddShutdownHook([this] { Flush(); });
}

ScreenCapture::~ScreenCapture() { engine_.RemoveFrameListener(listenerId_); }

ScreenCapture& ScreenCapture::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<ScreenCapture>([&engine] { return std::make_unique<ScreenCapture>(engine); });
}

// A scale of 0 or less is stored as 1, so Enlarged gets at least 1.
void ScreenCapture::Request(std::string path, int scale) { pending_.push_back({std::move(path), scale < 1 ? 1 : scale}); }

void ScreenCapture::ServeRequests(const Image& frame) {
    for (const Pending& p : pending_) {
        const Image scaled = frame.Enlarged(p.scale);
        if (std::string e = PngFile::Write(p.path, scaled); !e.empty()) {
            engine_.GetLog().Error("screen capture failed: " + e);
        }
    }
    pending_.clear();
}

void ScreenCapture::Flush() {}

} // namespace platform
