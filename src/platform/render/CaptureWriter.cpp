/*
 * Takes a file from submission to disk through a queue of small tasks. Submit waits for room,
 * counts the file and its source bytes against the limits, and queues a planning task. The worker
 * that takes it splits the file into bands, queues them and encodes one itself; whichever thread
 * ends the last band assembles and writes the file. Complete then gives the room back and wakes
 * waiting threads. The queue, its counters and the failure list are guarded by mutex_, while
 * encoding and disk writes run outside it.
 */
#include "platform/render/CaptureWriter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>

#include "platform/render/PngEncoder.h"
#include "platform/render/PngFile.h"
#include "platform/services/AtomicFile.h"

namespace platform {

// State shared by the tasks of one file; each task holds a reference, so it lives until the last
// band has been dealt with.
struct CaptureWriter::Job {
    std::shared_ptr<const Image> frame;
    std::string path;
    int32_t scale = 1;
    // Kept apart from the frame because the frame is released before Complete subtracts this
    // amount from the queue's total.
    size_t bytes = 0;
    std::unique_ptr<PngEncoder> encoder;
    // Bands not yet encoded; the thread that brings it to zero finishes the file.
    std::atomic<int32_t> bandsLeft{0};
    std::shared_ptr<CaptureTally> tally;
};

CaptureWriter::CaptureWriter(FailureHandler onFailure, Options options)
    : onFailure_(std::move(onFailure)), options_(options) {
    int32_t threads = options_.threads;
    if (threads == 0) {
        threads = static_cast<int32_t>(std::thread::hardware_concurrency());
    }
    // A hardware count of 0, meaning unknown, becomes 1 here, and 1000 becomes 256; a negative
    // setting stays at no workers.
    threads = threads < 0 ? 0 : std::clamp(threads, 1, 256);
    for (int32_t i = 0; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            break; // run with what we have; with none, Submit writes on the caller's thread
        }
    }
    // Derived after the threads have started, so it follows the number that really run: 8 workers
    // allow 16 files, none allow 2.
    if (options_.maxQueued <= 0) {
        options_.maxQueued = std::max(2, 2 * GetThreadCount());
    }
}

CaptureWriter::~CaptureWriter() {
    Flush();
    {
        // Set under the lock so that a worker cannot test the flag, miss the notification and then
        // sleep for good, which would hang the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

int32_t CaptureWriter::GetQueuedCount() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

void CaptureWriter::Submit(std::shared_ptr<const Image> frame, std::string path, int32_t scale,
                           std::shared_ptr<CaptureTally> tally) {
    auto job = std::make_shared<Job>();
    job->tally = std::move(tally);
    // Read before the next line moves the frame away. A null frame counts as 0 bytes and goes on
    // as an empty image.
    job->bytes = frame ? frame->ByteSize() : 0;
    job->frame = frame ? std::move(frame) : std::make_shared<const Image>();
    job->path = std::move(path);
    job->scale = std::max(scale, 1);
    {
        std::unique_lock lock(mutex_);
        // An empty queue admits a file of any size, otherwise a frame above maxQueuedBytes would
        // wait forever. With a 512 MiB limit, a 600 MiB frame waits for the queue to drain and
        // then goes alone.
        spaceOrDone_.wait(lock, [&] {
            return queued_ == 0 ||
                   (queued_ < options_.maxQueued && queuedBytes_ + job->bytes <= options_.maxQueuedBytes);
        });
        // Counted under the same lock as the test, so two submitters cannot both take the last
        // place.
        ++queued_;
        queuedBytes_ += job->bytes;
        if (!workers_.empty()) {
            tasks_.push_back({job, -1});
        }
    }
    // Without workers the file is planned, encoded and written here, so it is finished or failed
    // on return.
    if (workers_.empty()) {
        Run({job, -1});
        return;
    }
    workAvailable_.notify_one();
}

void CaptureWriter::Flush() {
    {
        std::unique_lock lock(mutex_);
        // queued_ falls in Complete, so this also waits for files whose tasks have left tasks_ but
        // are still being encoded or written.
        spaceOrDone_.wait(lock, [&] { return queued_ == 0; });
    }
    DeliverFailures();
}

void CaptureWriter::DeliverFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but reported after it, so the handler may call back into the
        // writer and does not hold up the workers.
        failures.swap(failures_);
    }
    if (onFailure_) {
        for (const std::string& f : failures) {
            onFailure_(f);
        }
    }
}

void CaptureWriter::WorkerLoop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            // A stop request alone does not end the loop: remaining tasks are drained first.
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        Run(std::move(task));
    }
}

void CaptureWriter::Run(Task task) {
    Job& job = *task.job;
    if (options_.wholeFileEncoder) {
        std::string error;
        try {
            if (job.scale != 1) {
                error = job.path + ": the whole-file encoder writes frames at their own size";
            } else if (auto bytes = PngFile::Encode(*job.frame); !bytes) {
                error = job.path + ": " + bytes.GetMessage();
            } else {
                error = AtomicFile::Write(job.path, bytes->data(), bytes->size(),
                                          AtomicFileOptions{.durable = false, .refuseLinkedFolder = true})
                            .GetMessage();
            }
        } catch (const std::exception& e) {
            error = job.path + ": " + e.what();
        }
        Complete(job, std::move(error));
        return;
    }
    if (task.band < 0) {
        // Plan on the worker (it scans the frame), then put the other bands at the front of the queue so
        // that the workers finish this file before they start on the next.
        int32_t bands = 0;
        try {
            Result<PngEncoder> planned = PngEncoder::Plan(*job.frame, PngEncoderOptions{job.scale, options_.level, 0});
            if (!planned) {
                Complete(job, job.path + ": " + planned.GetMessage());
                return;
            }
            job.encoder = std::make_unique<PngEncoder>(std::move(planned).GetValue());
            bands = job.encoder->GetBandCount();
        } catch (const std::exception& e) {
            Complete(job, job.path + ": " + e.what());
            return;
        }
        // Must be set before any band is queued, since another worker may finish one and count
        // down at once.
        job.bandsLeft = bands;
        bool queued = false;
        if (bands > 1 && !workers_.empty()) {
            try {
                std::lock_guard lock(mutex_);
                // Pushed in reverse so that they are taken in order: with 4 bands, 3, 2 and 1 go
                // to the front and the queue then starts 1, 2, 3. Band 0 stays with this worker.
                for (int32_t b = bands - 1; b >= 1; --b) {
                    tasks_.push_front({task.job, b});
                }
                queued = true;
            } catch (const std::exception&) {
                std::lock_guard lock(mutex_);
                while (!tasks_.empty() && tasks_.front().job == task.job) {
                    tasks_.pop_front();
                }
            }
        }
        if (queued) {
            workAvailable_.notify_all();
            task.band = 0;
        } else {
            // Encodes all but the last band here and leaves that one to the shared path below.
            // With 3 bands, 0 and 1 bring the count from 3 to 1, and band 2 then brings it to zero
            // and finishes the file.
            for (int32_t b = 0; b + 1 < bands; ++b) {
                job.encoder->EncodeBand(b);
                --job.bandsLeft;
            }
            task.band = bands - 1;
        }
    }
    job.encoder->EncodeBand(task.band);
    // The atomic decrement shows zero to exactly one thread, so the file is assembled once, after
    // all its bands.
    if (--job.bandsLeft != 0) {
        return;
    }
    // The last band to finish assembles and writes the file.
    std::string error;
    try {
        Result<std::vector<uint8_t>> finished = job.encoder->Finish();
        // The encoder and this job's hold on the pixels go before the disk write, which needs just
        // the finished bytes.
        job.encoder.reset();
        job.frame.reset();
        if (!finished) {
            error = job.path + ": " + finished.GetMessage();
        } else {
            const std::vector<uint8_t>& bytes = *finished;
            // Not durable: an fsync per frame would cost more than encoding it (see docs/capture.md).
            error = AtomicFile::Write(job.path, bytes.data(), bytes.size(),
                                      AtomicFileOptions{.durable = false, .refuseLinkedFolder = true})
                        .GetMessage();
        }
    } catch (const std::exception& e) {
        error = job.path + ": " + e.what();
    }
    Complete(job, std::move(error));
}

void CaptureWriter::Complete(Job& job, std::string error) {
    // Failed files arrive here still holding these. They go before the counters drop, so a
    // submitter is not let in while this job still holds its frame.
    job.encoder.reset();
    job.frame.reset();
    {
        std::lock_guard lock(mutex_);
        --queued_;
        queuedBytes_ -= job.bytes;
        written_ += error.empty() ? 1 : 0;
        if (job.tally && error.empty()) {
            // Counted before the file leaves the queue, so a Flush that returns sees it.
            job.tally->written += 1;
        }
        // Recorded in the same locked section that lowers queued_, so a Flush that sees zero also
        // finds this failure.
        if (!error.empty()) {
            try {
                failures_.push_back(std::move(error));
            } catch (const std::bad_alloc&) {
                // Nothing left to report it with; the file is missing either way.
            }
        }
    }
    // Submitters and Flush callers wait on this one condition for different things; waking a
    // single thread could pick one that cannot go on yet.
    spaceOrDone_.notify_all();
}

} // namespace platform
