/*
 * Starts the program with CreateProcess and talks to it through three anonymous pipes, whose
 * handles become null once closed. Pump polls both output pipes through ChildOutput, which appends
 * translated text to output_ and errors_ and closes itself when the child's end is gone. Reap then
 * waits on the process handle for whatever time remains and terminates the child if that runs out.
 */
#include <stdexcept>

#include "cli/os/Win32.h"
#include "cli/os/WindowsCommandLine.h"
#include "cli/tests/ChildProcess.h"

namespace orvane::cli::testing {
namespace {

// Exit codes from this value up are exceptions (a crash), not the program's own status.
constexpr DWORD FIRST_EXCEPTION_CODE = 0xC0000000;
constexpr DWORD POLL_MS = 1;

// One pipe from the child, whose text-mode "\r\n" ends of line arrive as "\n".
struct ChildOutput {
    HANDLE pipe = nullptr;
    // Set while a '\r' has been read but not passed on, since its '\n' may arrive only with the
    // next read.
    bool carriageReturnPending = false;

    // Appends what the pipe holds now to `sink`; false when it had nothing.
    bool Drain(std::string& sink) {
        if (pipe == nullptr) return false;
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            // The child's end is closed: nothing more will come.
            Close(sink);
            // Closing counts as progress, so Pump returns at once and its caller can check again
            // which pipes are open.
            return true;
        }
        if (available == 0) return false;
        char buffer[4096];
        DWORD got = 0;
        // ReadFile would block on an empty pipe, which the check above has ruled out. With 10000
        // bytes waiting and no more arriving, three calls take 4096, 4096 and 1808.
        const DWORD wanted = available < sizeof buffer ? available : sizeof buffer;
        if (!::ReadFile(pipe, buffer, wanted, &got, nullptr) || got == 0) {
            Close(sink);
            return true;
        }
        // Each '\r' is held back until the next character decides. "a\r" followed by "\nb" in a
        // later read gives "a\nb", "a\rb" is kept as it is, and "\r\r\n" gives "\r\n".
        for (DWORD i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (carriageReturnPending && c != '\n') sink += '\r';
            carriageReturnPending = c == '\r';
            if (!carriageReturnPending) sink += c;
        }
        return true;
    }

    void Close(std::string& sink) {
        // No '\n' can follow any more, so a held '\r' was ordinary text and is passed on.
        if (carriageReturnPending) sink += '\r';
        carriageReturnPending = false;
        if (pipe != nullptr) ::CloseHandle(pipe);
        pipe = nullptr;
    }
};

// Clearing the handle makes a second call harmless, as when the destructor runs after CloseInput.
void CloseIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

struct ChildProcess::Native {
    HANDLE process = nullptr;
    HANDLE input = nullptr;
    ChildOutput output;
    ChildOutput error;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : native_(std::make_unique<Native>()) {
    // TRUE makes both ends of each pipe inheritable at first; the child's ends must stay so to
    // serve as its standard handles.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    HANDLE childError = nullptr;
    if (!::CreatePipe(&childInput, &native_->input, &inheritable, 0) ||
        !::CreatePipe(&native_->output.pipe, &childOutput, &inheritable, 0) ||
        !::CreatePipe(&native_->error.pipe, &childError, &inheritable, 0)) {
        throw std::runtime_error("CreatePipe");
    }
    // The child inherits only its own ends.
    for (HANDLE own : {native_->input, native_->output.pipe, native_->error.pipe}) {
        ::SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    }
    const std::string program = ProgramPath();
    // CreateProcess takes a single command line string, not an array of arguments.
    std::string commandLine = WindowsCommandLine(program, arguments);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = childError;
    PROCESS_INFORMATION child{};
    const BOOL started = ::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, nullptr, &startup, &child);
    // Done whether or not the start succeeded. If the parent kept the write ends open,
    // PeekNamedPipe would not fail after the child exits, and the pipes would never count as
    // closed.
    for (HANDLE theirs : {childInput, childOutput, childError})
        ::CloseHandle(theirs);
    if (!started) throw std::runtime_error("CreateProcess " + program);
    ::CloseHandle(child.hThread);
    // Kept open until the destructor, since Reap and Id need it even after the child has ended.
    native_->process = child.hProcess;
}

ChildProcess::~ChildProcess() {
    // Must come before the handles are closed, because Reap waits on the process and terminates it
    // if it is still running.
    if (!ended_) Wait(0);
    CloseIfOpen(native_->input);
    native_->output.Close(output_);
    native_->error.Close(errors_);
    CloseIfOpen(native_->process);
}

void ChildProcess::Write(const std::string& text) {
    size_t written = 0;
    while (written < text.size() && native_->input != nullptr) {
        DWORD n = 0;
        // A child that has closed its input makes this fail; what it read is what counts.
        if (!::WriteFile(native_->input, text.data() + written,
                         static_cast<DWORD>(text.size() - written), &n, nullptr) ||
            n == 0) {
            return;
        }
        // A write may take only part of the text, so the loop continues from the first byte not
        // yet written.
        written += n;
    }
}

bool ChildProcess::Interrupt() {
    return false;  // a console control event reaches every process of the console
}

uint32_t ChildProcess::Id() const {
    return static_cast<uint32_t>(::GetProcessId(native_->process));
}

void ChildProcess::CloseInput() {
    CloseIfOpen(native_->input);
}

bool ChildProcess::OutputOpen() const {
    return native_->output.pipe != nullptr;
}

bool ChildProcess::AnyOutputOpen() const {
    return native_->output.pipe != nullptr || native_->error.pipe != nullptr;
}

void ChildProcess::Pump(int32_t timeoutMs) {
    // Anonymous pipes cannot be waited on: look, and sleep briefly when nothing is there.
    const int64_t deadline = NowMs() + timeoutMs;
    while (AnyOutputOpen()) {
        // Both pipes are drained before either result is tested, so steady output on one cannot
        // hold up the other.
        const bool gotOutput = native_->output.Drain(output_);
        const bool gotError = native_->error.Drain(errors_);
        // Checked after draining, so even a timeout of 0 collects what is already there.
        if (gotOutput || gotError || NowMs() >= deadline) return;
        ::Sleep(POLL_MS);
    }
}

int ChildProcess::Reap(int64_t deadlineMs) {
    const int64_t left = deadlineMs - NowMs();
    // A passed deadline becomes 0; a negative value cast to DWORD would turn into a wait of weeks.
    const DWORD waitMs = left > 0 ? static_cast<DWORD>(left) : 0;
    // TerminateProcess only requests the end, so the second wait makes sure the process is gone
    // before returning.
    if (::WaitForSingleObject(native_->process, waitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(native_->process, FIRST_EXCEPTION_CODE);
        ::WaitForSingleObject(native_->process, INFINITE);
        return -1;
    }
    DWORD exitCode = 0;
    // An exit code of 3 is returned as 3, while an access violation, 0xC0000005, gives -1.
    if (!::GetExitCodeProcess(native_->process, &exitCode) || exitCode >= FIRST_EXCEPTION_CODE) {
        return -1;
    }
    return static_cast<int>(exitCode);
}

}  // namespace orvane::cli::testing
