#pragma once
/// Writes captured frames as PNG files on worker threads: each file is enlarged, encoded in bands spread
/// over the workers and replaced atomically. The queue is bounded, so a submitter waits while it is full
/// and memory stays bounded however fast frames arrive. Failures are collected and handed to the owner's
/// thread, since the engine log is not thread-safe.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Image.h"

namespace platform {

/// How many of a group of submitted files (a recording's frames, say) were written. The workers add to it; once
/// Flush has returned it covers every file of the group submitted before.
struct CaptureTally {
    std::atomic<int32_t> written{0};
};

/// How a CaptureWriter runs.
struct CaptureWriterOptions {
    int32_t threads = 0;       ///< worker threads; 0 takes the hardware's thread count; below 0: none, Submit
                               ///< encodes and writes on the caller's thread
    int32_t maxQueued = 0;     ///< files submitted but not yet written, at most; 0 or less takes twice the workers
    size_t maxQueuedBytes = size_t{512} << 20; ///< source pixels held by those files, at most (one file always fits)
    int32_t level = 1;         ///< compression level of the files (see PngEncoderOptions)
    /// Encode each file whole with PngFile (libpng at its default level, `level` unused) instead of in bands:
    /// slower per file, but byte for byte the files PngFile::Write makes (the runner's --save-frames form).
    bool wholeFileEncoder = false;
};

class CaptureWriter {
public:
    using Options = CaptureWriterOptions;
    /// Receives "PATH: reason" for each file that could not be written, on the thread that calls
    /// DeliverFailures or Flush.
    using FailureHandler = std::function<void(const std::string&)>;

    explicit CaptureWriter(FailureHandler onFailure, Options options = {});
    /// Finishes every submitted file (failures still reach the handler), then stops the workers.
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    /// Queues `frame`, enlarged `scale` times (below 1 counts as 1), to be written to `path`. Several files
    /// may share one frame. Waits while the queue is full. `tally` (optional) counts the file's outcome.
    void Submit(std::shared_ptr<const Image> frame, std::string path, int32_t scale,
                std::shared_ptr<CaptureTally> tally = nullptr);
    /// Waits until every submitted file is complete on disk (or has failed), then delivers failures.
    void Flush();
    /// Hands failures collected so far to the handler, on the calling thread.
    void DeliverFailures();

    int32_t GetThreadCount() const { return static_cast<int32_t>(workers_.size()); }
    /// Files submitted and not yet finished.
    int32_t GetQueuedCount() const;
    /// Files written completely so far.
    int32_t GetWrittenCount() const { return written_.load(); }

private:
    struct Job;
    struct Task {
        std::shared_ptr<Job> job;
        int32_t band = -1; ///< -1: plan the job's bands
    };

    void WorkerLoop();
    void Run(Task task);
    void Complete(Job& job, std::string error);

    FailureHandler onFailure_;
    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable spaceOrDone_;
    std::deque<Task> tasks_;
    int32_t queued_ = 0;
    size_t queuedBytes_ = 0;
    std::vector<std::string> failures_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::atomic<int32_t> written_{0};
};

} // namespace platform
