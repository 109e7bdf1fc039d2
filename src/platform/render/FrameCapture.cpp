#include "platform/render/FrameCapture.h"

#include "platform/render/CaptureWriter.h"
#include "platform/runtime/Engine.h"

namespace platform {

std::shared_ptr<const Image> FrameCapture::FramePool::Copy(const Image& frame) {
    std::unique_ptr<Image> buffer;
    {
        std::lock_guard lock(mutex);
        if (!free.empty()) {
            buffer = std::move(free.back());
            free.pop_back();
        }
    }
    if (!buffer) {
        buffer = std::make_unique<Image>();
    }
    *buffer = frame; // reuses the buffer's memory when it is large enough
    // The writer's workers drop the last reference; the buffer then comes back here (or goes, if the pool
    // has enough spare buffers or is gone).
    return std::shared_ptr<const Image>(buffer.release(), [weak = weak_from_this()](const Image* image) {
        std::unique_ptr<Image> owned(const_cast<Image*>(image));
        if (auto pool = weak.lock()) {
            std::lock_guard lock(pool->mutex);
            if (pool->free.size() < kMaxFree) {
                pool->free.push_back(std::move(owned));
            }
        }
    });
}

FrameCapture::FrameCapture(Engine& engine)
    : engine_(engine),
      writer_(std::make_unique<CaptureWriter>(
          [&engine](const std::string& failure) { engine.GetLog().Error("screen capture failed: " + failure); })),
      self_(std::make_shared<FrameCapture*>(this)), pool_(std::make_shared<FramePool>()) {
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

void FrameCapture::Request(std::string path, int scale, std::shared_ptr<CaptureTally> tally) {
    pending_.push_back({std::move(path), scale < 1 ? 1 : scale, std::move(tally)});
}

void FrameCapture::ServeRequests(const Image& frame) {
    if (pending_.empty()) {
        return;
    }
    // One copy of the frame, shared by this frame's files; the workers enlarge and encode it. The copy goes
    // into a buffer that an earlier frame's files have finished with, so a recording does not fault in a
    // fresh image every frame.
    std::shared_ptr<const Image> copy = pool_->Copy(frame);
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (Pending& p : pending) {
        writer_->Submit(copy, std::move(p.path), p.scale, std::move(p.tally));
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
