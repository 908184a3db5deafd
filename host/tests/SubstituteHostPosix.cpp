// The substitute host's services on POSIX: the host kit's loader (dlopen) for the module,
// the layer's optional host functions (platform/posix/HostHooks.h) for the box, the icons and the
// processor, fork for child processes, a seccomp filter for a sandbox, /proc for the thread count.
//
// The test executable exports the host functions (ENABLE_EXPORTS), so that the module
// finds them in the process's global scope.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/tests/SubstituteHost.h"
#include "hostkit/ModuleLoader.h"
#include "platform/posix/HostHooks.h"

namespace orvane::hosttest {
namespace {

// A box held open by a broken test closes by itself after this, so nothing hangs.
constexpr auto LONGEST_HELD_BOX = std::chrono::seconds(60);
constexpr int32_t OK_BUTTON = 1;

std::mutex BoxLock;
std::condition_variable BoxChanged;
std::vector<ShownBox> ShownBoxes;
bool HoldingBoxes = false;
bool BoxOpen = false;
bool CloseRequested = false;

std::mutex IconLock;
std::map<uint32_t, std::vector<uint8_t>> ClassIcons;

std::atomic<bool> LacksMmx{false};
std::atomic<void (*)()> BoxAction{nullptr};
std::atomic<void (*)()> IconAction{nullptr};

// Set in a child process: every box and icon change is noted on standard error.
std::atomic<bool> NotingEvents{false};

int64_t NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace
}  // namespace orvane::hosttest

// --- The host functions the module looks for ---

extern "C" int32_t OrvaneHostMessageBox(uint32_t owner, const char* text, const char* caption,
                                        uint32_t flags, int32_t* button) {
    using namespace orvane::hosttest;
    if (void (*const action)() = BoxAction.load()) action();
    std::unique_lock<std::mutex> lock(BoxLock);
    ShownBoxes.push_back({owner, text, caption, flags});
    if (NotingEvents.load()) {
        std::fprintf(stderr, "test box: owner=0x%x flags=0x%x caption=%s text=%s\n", owner, flags,
                     caption, text);
    }
    if (HoldingBoxes) {
        BoxOpen = true;
        BoxChanged.notify_all();
        BoxChanged.wait_for(lock, LONGEST_HELD_BOX, [] { return CloseRequested; });
        CloseRequested = false;
        BoxOpen = false;
        BoxChanged.notify_all();
    }
    *button = OK_BUTTON;
    return 1;
}

extern "C" void OrvaneHostClassIconChanged(uint32_t window, const uint8_t* iconFile,
                                           uint32_t iconBytes) {
    using namespace orvane::hosttest;
    if (void (*const action)() = IconAction.load()) action();
    const std::lock_guard<std::mutex> lock(IconLock);
    ClassIcons[window].assign(iconFile, iconFile + iconBytes);
    if (NotingEvents.load()) {
        std::fprintf(stderr, "test icon: window=0x%x bytes=%u\n", window, iconBytes);
    }
}

extern "C" int32_t OrvaneHostProcessorFeatures(uint32_t* edx) {
    if (!orvane::hosttest::LacksMmx.load()) return 0;
    *edx = 0;  // a processor with none of the leaf's features
    return 1;
}

namespace orvane::hosttest {

const ModuleExports* TheModule(std::string* error) {
    static const hostkit::LoadedModule module = hostkit::LoadModule(ORVANE_MODULE_PATH);
    *error = module.error;
    return module.ok() ? &module.exports : nullptr;
}

std::vector<ShownBox> TakeShownBoxes() {
    const std::lock_guard<std::mutex> lock(BoxLock);
    std::vector<ShownBox> boxes;
    boxes.swap(ShownBoxes);
    return boxes;
}

void HoldBoxesOpen(bool hold) {
    const std::lock_guard<std::mutex> lock(BoxLock);
    HoldingBoxes = hold;
}

bool WaitForOpenBox(int32_t timeoutMilliseconds) {
    std::unique_lock<std::mutex> lock(BoxLock);
    return BoxChanged.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                               [] { return BoxOpen; });
}

void CloseOpenBox() {
    const std::lock_guard<std::mutex> lock(BoxLock);
    if (!BoxOpen) return;
    CloseRequested = true;
    BoxChanged.notify_all();
}

std::vector<uint8_t> ClassIconFile(uint32_t window) {
    const std::lock_guard<std::mutex> lock(IconLock);
    const auto found = ClassIcons.find(window);
    return found == ClassIcons.end() ? std::vector<uint8_t>{} : found->second;
}

// The module's stand-ins accept any number as a window.
uint32_t HostWindow() {
    return 0x00C0FFEE;
}

bool CanPretendProcessorLacksMmx() {
    return true;
}

void PretendProcessorLacksMmx(bool lacks) {
    LacksMmx.store(lacks);
}

void DuringEachBox(void (*action)()) {
    BoxAction.store(action);
}

void DuringEachIconChange(void (*action)()) {
    IconAction.store(action);
}

void SleepMilliseconds(int32_t milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

// A thread's stack is mapped when the thread is created (4 MiB at least), so a limit on
// the address space just above what the process maps now leaves room for small
// allocations but none for a stack. The sanitizers' run-times map memory of their own
// for every thread and do not survive such a limit.
bool MakeThreadCreationFail() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    constexpr rlim_t MARGIN_BYTES = rlim_t{1} << 20;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return false;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    limit.rlim_cur =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + MARGIN_BYTES;
    return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

// A seccomp filter that answers every setpriority call with EPERM, as a sandbox that
// refuses priority changes does; everything else is let through. Only for the system
// calls of x86-64, whose numbers the filter knows.
bool MakePriorityChangesFail() {
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_setpriority, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

int32_t CountProcessThreads() {
    std::error_code failure;
    int32_t count = 0;
    for (std::filesystem::directory_iterator task("/proc/self/task", failure), end;
         !failure && task != end; task.increment(failure)) {
        ++count;
    }
    return failure ? -1 : count;
}

void RunAtOnce(int32_t count, const std::function<void(int32_t index)>& body) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int32_t index = 0; index < count; ++index) {
        threads.emplace_back([&go, &body, index] {
            while (!go.load(std::memory_order_acquire))
                std::this_thread::yield();
            body(index);
        });
    }
    go.store(true, std::memory_order_release);
    for (std::thread& thread : threads)
        thread.join();
}

ChildOutcome RunInChildProcess(int32_t (*scenario)(), int32_t timeoutMilliseconds) {
    ChildOutcome outcome{false, -1, ""};
    int errorPipe[2];
    if (pipe(errorPipe) != 0) {
        outcome.errorOutput = "cannot make a pipe";
        return outcome;
    }
    // Output buffered now would otherwise be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(errorPipe[0]);
        close(errorPipe[1]);
        outcome.errorOutput = "cannot fork";
        return outcome;
    }
    if (child == 0) {
        close(errorPipe[0]);
        dup2(errorPipe[1], STDERR_FILENO);
        close(errorPipe[1]);
        NotingEvents.store(true);
        const int32_t result = scenario();
        std::fflush(nullptr);
        _exit(result);
    }
    close(errorPipe[1]);

    // Read until the child closes its end, but no longer than the timeout.
    const int64_t deadline = NowMilliseconds() + timeoutMilliseconds;
    bool killed = false;
    for (;;) {
        const int64_t left = deadline - NowMilliseconds();
        if (left <= 0) {
            kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd readable{errorPipe[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(errorPipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        outcome.errorOutput.append(buffer, static_cast<size_t>(got));
    }
    close(errorPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = !killed && WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace orvane::hosttest
