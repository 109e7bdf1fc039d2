#include "platform/render/FrameCapture.h"

#include "platform/render/CaptureWriter.h"
#include "platform/runtime/Engine.h"

namespace platform {

FrameCapture::FrameCapture(Engine& engine)
    : engine_(engine),
      writer_(std::make_unique<CaptureWriter>(
          [&engine](const std::string& failure) { engine.GetLog().Error("screen capture failed: " + failure); })),
      self_(std::make_shared<FrameCapture*>(this)) {
    listenerId_ = engine_.AddFrameListener([this](Engine& e) {
        ServeRequests(e.GetFrameImage());
        if (flushAtFrameEnd_) {
            flushAtFrameEnd_ = false;
            writer_->Flush();
            RunWhenWritten();
        } else {
            writer_->DeliverFailures();
        }
    });
    // Requests made outside a frame take the last rendered frame; then everything is waited for.
    engine_.AddShutdownHook([weak = std::weak_ptr<FrameCapture*>(self_)] {
        if (auto self = weak.lock()) {
            FrameCapture& capture = **self;
            capture.ServeRequests(capture.engine_.GetFrameImage());
            capture.writer_->Flush();
            capture.RunWhenWritten();
        }
    });
}

FrameCapture::~FrameCapture() {
    engine_.RemoveFrameListener(listenerId_);
    self_.reset();
    ServeRequests(engine_.GetFrameImage());
    writer_.reset(); // waits for the files and logs what failed
    RunWhenWritten();
}

FrameCapture& FrameCapture::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<FrameCapture>([&engine] { return std::make_unique<FrameCapture>(engine); });
}

void FrameCapture::Request(std::string path, int scale) { pending_.push_back({std::move(path), scale < 1 ? 1 : scale}); }

void FrameCapture::ServeRequests(const Image& frame) {
    if (pending_.empty()) {
        return;
    }
    // One copy of the frame, shared by this frame's files; the workers enlarge and encode it.
    auto copy = std::make_shared<const Image>(frame);
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (Pending& p : pending) {
        writer_->Submit(copy, std::move(p.path), p.scale);
    }
}

void FrameCapture::WhenWritten(std::function<void()> done) {
    writer_->Flush();
    if (pending_.empty()) {
        done();
        return;
    }
    flushAtFrameEnd_ = true;
    whenWritten_.push_back(std::move(done));
}

void FrameCapture::RunWhenWritten() {
    std::vector<std::function<void()>> calls;
    calls.swap(whenWritten_);
    for (auto& call : calls) {
        call();
    }
}

int FrameCapture::GetWrittenCount() const { return writer_->GetWrittenCount(); }

void FrameCapture::Flush() {
    writer_->Flush();
    if (!pending_.empty()) {
        flushAtFrameEnd_ = true;
    }
}

} // namespace platform
