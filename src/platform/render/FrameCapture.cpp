#include "platform/render/FrameCapture.h"

#include "platform/render/PngFile.h"
#include "platform/runtime/Engine.h"

namespace platform {

FrameCapture::FrameCapture(Engine& engine) : engine_(engine) {
    listenerId_ = engine_.AddFrameListener([this](Engine& e) { ServeRequests(e.GetFrameImage()); });
    engine_.AddShutdownHook([this] { Flush(); });
}

FrameCapture::~FrameCapture() { engine_.RemoveFrameListener(listenerId_); }

FrameCapture& FrameCapture::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<FrameCapture>([&engine] { return std::make_unique<FrameCapture>(engine); });
}

void FrameCapture::Request(std::string path, int scale) { pending_.push_back({std::move(path), scale < 1 ? 1 : scale}); }

void FrameCapture::ServeRequests(const Image& frame) {
    for (const Pending& p : pending_) {
        const Image scaled = frame.Enlarged(p.scale);
        if (std::string e = PngFile::Write(p.path, scaled); !e.empty()) {
            engine_.GetLog().Error("screen capture failed: " + e);
        }
    }
    pending_.clear();
}

void FrameCapture::Flush() {}

} // namespace platform
