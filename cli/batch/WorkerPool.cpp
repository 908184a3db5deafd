#include "cli/batch/WorkerPool.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <memory>

#include "cli/batch/WorkerProtocol.h"
#include "cli/formats/BoundedLines.h"
#include "cli/formats/Text.h"
#include "cli/os/ChildProgram.h"
#include "cli/os/Interrupt.h"
#include "cli/os/Threads.h"

namespace orvane::cli {
namespace {

constexpr uint32_t TICK_MS = 100;
constexpr uint32_t END_WAIT_MS = 5000;  // for a worker told to go, before it is killed
constexpr int32_t TRIES = 2;
constexpr size_t TOO_LONG_KEPT = 40;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the reading threads and the ticker hand to the pool's thread.
struct Event {
    size_t slot;
    uint64_t generation;
    bool ended;  // the worker's output has closed
    InputLine line;
};

struct Shared {
    Monitor monitor;
    std::deque<Event> events;
    bool over = false;  // the ticker stops
};

// One place for a worker; its process is replaced when it fails. Events of a replaced
// process carry an old generation and are dropped.
struct Slot {
    std::shared_ptr<ChildProgram> child;
    uint64_t generation = 0;
    std::optional<size_t> job;
    int64_t lastHeardMs = 0;
    std::string fault;  // why the pool ended the process, reported when its end arrives
};

void Post(Shared& shared, Event event) {
    MonitorLock lock(shared.monitor);
    shared.events.push_back(std::move(event));
    shared.monitor.Notify();
}

// The worker's output, cut into bounded lines, until it closes.
void ReadWorker(const std::shared_ptr<Shared>& shared, const std::shared_ptr<ChildProgram>& child,
                size_t slot, uint64_t generation) {
    BoundedLines lines({WORKER_REPLY_LIMIT, TOO_LONG_KEPT});
    char buffer[4096];
    for (size_t n; (n = child->Read(buffer, sizeof buffer)) > 0;) {
        for (size_t i = 0; i < n; ++i) {
            if (std::optional<InputLine> line = lines.Add(buffer[i])) {
                Post(*shared, {slot, generation, false, std::move(*line)});
            }
        }
    }
    if (std::optional<InputLine> line = lines.End()) {
        Post(*shared, {slot, generation, false, std::move(*line)});
    }
    Post(*shared, {slot, generation, true, {}});
}

class Pool {
  public:
    Pool(const PoolSettings& settings, const std::vector<std::string>& requests,
         const PoolListener& listener)
        : settings_(settings),
          requests_(requests),
          listener_(listener),
          shared_(std::make_shared<Shared>()),
          tries_(requests.size(), 0),
          failures_(requests.size()) {
        if (settings.handOutOrder.size() == requests.size()) {
            queue_.assign(settings.handOutOrder.begin(), settings.handOutOrder.end());
        } else {
            for (size_t job = 0; job < requests.size(); ++job)
                queue_.push_back(job);
        }
        // Each job may need one new process beyond the first workers.
        startsLeft_ = settings.workers + static_cast<int32_t>(requests.size());
    }

    PoolOutcome Run() {
        CatchInterrupts();
        const std::shared_ptr<Shared> shared = shared_;
        StartDetachedThread([shared] {
            while (true) {
                SleepMilliseconds(TICK_MS);
                MonitorLock lock(shared->monitor);
                if (shared->over) return;
                shared->monitor.Notify();
            }
        });
        const size_t count =
            std::min<size_t>(static_cast<size_t>(settings_.workers), requests_.size());
        slots_.resize(count);
        for (size_t slot = 0; slot < count; ++slot)
            StartWorker(slot);
        while (finished_ < requests_.size()) {
            std::deque<Event> events = TakeEvents();
            if (Interrupted()) break;
            for (Event& event : events) {
                if (Interrupted()) break;
                Handle(event);
            }
            EndSilentWorkers();
            HandOutJobs();
            FailJobsWithoutWorkers();
            if (listener_.tick) listener_.tick();
        }
        outcome_.interrupted = finished_ < requests_.size();
        EndWorkers(outcome_.interrupted);
        MonitorLock lock(shared_->monitor);
        shared_->over = true;
        return outcome_;
    }

  private:
    std::deque<Event> TakeEvents() {
        MonitorLock lock(shared_->monitor);
        if (shared_->events.empty()) lock.Wait();
        std::deque<Event> events;
        events.swap(shared_->events);
        return events;
    }

    void StartWorker(size_t index) {
        Slot& slot = slots_[index];
        slot.child.reset();
        slot.job.reset();
        slot.fault.clear();
        ++slot.generation;
        if (startsLeft_ <= 0) return;
        --startsLeft_;
        std::string error;
        std::unique_ptr<ChildProgram> child = ChildProgram::Start(settings_.arguments, error);
        if (!child) {
            if (outcome_.error.empty()) outcome_.error = error;
            return;
        }
        ++outcome_.processesStarted;
        slot.child = std::move(child);
        slot.lastHeardMs = NowMs();
        const std::shared_ptr<Shared> shared = shared_;
        const std::shared_ptr<ChildProgram> reading = slot.child;
        const uint64_t generation = slot.generation;
        if (!StartDetachedThread([shared, reading, index, generation] {
                ReadWorker(shared, reading, index, generation);
            })) {
            if (outcome_.error.empty()) outcome_.error = "cannot start a thread to read a worker";
            slot.child->Kill();
            slot.child->Wait(END_WAIT_MS);
            slot.child.reset();
        }
    }

    void Handle(Event& event) {
        Slot& slot = slots_[event.slot];
        if (event.generation != slot.generation || !slot.child) return;
        if (event.ended) return Ended(event.slot);
        if (!slot.fault.empty()) return;  // ended by the pool; its last lines count for nothing
        if (event.line.tooLong) {
            return Fault(slot, Cat("the worker sent a line longer than ",
                                   std::to_string(WORKER_REPLY_LIMIT), " bytes"));
        }
        const Parsed<WorkerLine> line = ParseWorkerLine(event.line.text);
        if (!line.ok()) return Fault(slot, "the worker sent " + line.error());
        const WorkerLine& got = line.value();
        if (got.kind == WorkerLineKind::Job || !slot.job || got.job != *slot.job) {
            return Fault(
                slot, "the worker sent a line for no job of its own: " + Quoted(event.line.text));
        }
        slot.lastHeardMs = NowMs();
        if (got.kind == WorkerLineKind::Progress) return;
        const size_t space = got.payload.find(' ');
        uint64_t kib = 0;
        const char* first = got.payload.data();
        const char* last = first + std::min(space, got.payload.size());
        const auto [end, error] = std::from_chars(first, last, kib);
        const std::string payload = space == std::string::npos ? "" : got.payload.substr(space + 1);
        if (first == last || error != std::errc() || end != last ||
            !listener_.accepts(*slot.job, payload)) {
            return Fault(slot,
                         "the worker sent a result that does not read: " + Quoted(event.line.text));
        }
        outcome_.peakResidentKib = std::max(outcome_.peakResidentKib, kib);
        const size_t job = *slot.job;
        slot.job.reset();
        Finish(job, payload);
    }

    void Finish(size_t job, std::optional<std::string> payload) {
        ++finished_;
        listener_.finished(job, {std::move(payload), std::move(failures_[job])});
    }

    // The pool ends the process; its job is failed once its end has come.
    void Fault(Slot& slot, const std::string& why) {
        slot.fault = why;
        slot.child->Kill();
    }

    void Ended(size_t index) {
        Slot& slot = slots_[index];
        const std::string how = slot.child->Wait(END_WAIT_MS);
        const std::string why = slot.fault.empty() ? "the worker ended: " + how : slot.fault;
        if (slot.job) {
            const size_t job = *slot.job;
            failures_[job].push_back(why);
            if (tries_[job] < TRIES) {
                // The second try goes to a new process, whatever became of the others.
                StartWorker(index);
                if (slot.child) {
                    Assign(slot, job);
                } else {
                    queue_.push_front(job);
                }
                return;
            }
            Finish(job, std::nullopt);
        } else {
            lastIdleEnd_ = why;
        }
        slot.child.reset();
        slot.job.reset();
        if (!queue_.empty()) StartWorker(index);
    }

    void EndSilentWorkers() {
        const int64_t now = NowMs();
        for (Slot& slot : slots_) {
            if (!slot.child || !slot.job || !slot.fault.empty()) continue;
            if (now - slot.lastHeardMs > settings_.silenceLimitMs) {
                const uint32_t limit = settings_.silenceLimitMs;
                Fault(slot, Cat("the worker stopped answering (silent for ",
                                limit % 1000 == 0 ? std::to_string(limit / 1000) : Seconds(limit),
                                " s)"));
            }
        }
    }

    void HandOutJobs() {
        for (Slot& slot : slots_) {
            if (queue_.empty()) return;
            if (!slot.child || slot.job || !slot.fault.empty()) continue;
            const size_t job = queue_.front();
            queue_.pop_front();
            Assign(slot, job);
        }
    }

    void Assign(Slot& slot, size_t job) {
        ++tries_[job];
        slot.job = job;
        slot.lastHeardMs = NowMs();
        if (listener_.started) listener_.started(job);
        // A worker that cannot take its job has ended; its end reports it.
        slot.child->Write(WorkerLineText({WorkerLineKind::Job, job, requests_[job]}));
    }

    // When no worker is left and none can be started, the jobs still queued fail.
    void FailJobsWithoutWorkers() {
        for (const Slot& slot : slots_) {
            if (slot.child) return;
        }
        const std::string why = !outcome_.error.empty() ? outcome_.error
                                : lastIdleEnd_.empty()
                                    ? "no worker could be started"
                                    : "no worker could be kept running (" + lastIdleEnd_ + ")";
        while (!queue_.empty()) {
            const size_t job = queue_.front();
            queue_.pop_front();
            failures_[job].push_back(why);
            Finish(job, std::nullopt);
        }
    }

    // Told to go (the end of their input), or killed at once after an interrupt.
    void EndWorkers(bool kill) {
        for (Slot& slot : slots_) {
            if (!slot.child) continue;
            if (kill) slot.child->Kill();
            slot.child->CloseInput();
        }
        for (Slot& slot : slots_) {
            if (slot.child) slot.child->Wait(END_WAIT_MS);
            slot.child.reset();
        }
    }

    const PoolSettings& settings_;
    const std::vector<std::string>& requests_;
    const PoolListener& listener_;
    std::shared_ptr<Shared> shared_;
    std::vector<Slot> slots_;
    std::deque<size_t> queue_;
    std::vector<int32_t> tries_;
    std::vector<std::vector<std::string>> failures_;
    size_t finished_ = 0;
    int32_t startsLeft_ = 0;
    std::string lastIdleEnd_;
    PoolOutcome outcome_;
};

}  // namespace

PoolOutcome RunJobs(const PoolSettings& settings, const std::vector<std::string>& requests,
                    const PoolListener& listener) {
    Pool pool(settings, requests, listener);
    return pool.Run();
}

}  // namespace orvane::cli
