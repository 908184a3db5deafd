/*
 * Runs a child process on Windows with its standard input and output on two pipes. Start makes the
 * pipes, creates the process suspended, puts it into the job that the children share and only then
 * lets it run. After that Write and Read block on the parent's pipe ends, while Kill and Wait work
 * on the process handle. That handle stays open until the destructor, so Wait can be called again
 * and gives the same answer.
 */
#include <cstdio>

#include "cli/os/ChildProgram.h"
#include "cli/os/ProcessFacts.h"
#include "cli/os/Win32.h"
#include "cli/os/WindowsCommandLine.h"

namespace orvane::cli {
namespace {

// Exit codes from this value up are exceptions (a crash), not the program's own status.
constexpr DWORD FIRST_EXCEPTION_CODE = 0xC0000000;
constexpr UINT KILLED_CODE = 0xC000013A;  // what an ended console program returns

// The job every child joins. The parent never closes its handle, so the system closes it
// when the parent ends, and the job's rule then ends every child still in it.
HANDLE ChildrenJob() {
    // Made once, on the first call. A failed creation is kept as nullptr too, and Start then runs
    // its children outside a job.
    static const HANDLE job = [] {
        HANDLE made = ::CreateJobObjectA(nullptr, nullptr);
        if (made == nullptr) return made;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

// Clearing the handle makes a second call do nothing, so the destructor may follow an earlier
// CloseInput.
void CloseIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

struct ChildProgram::Native {
    HANDLE process = nullptr;
    DWORD id = 0;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};

ChildProgram::ChildProgram(std::unique_ptr<Native> native) : native_(std::move(native)) {}

std::unique_ptr<ChildProgram> ChildProgram::Start(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    const std::string program = OwnProgramPath();
    if (program.empty()) {
        error = "the program cannot find its own file to start a worker";
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    // CreatePipe gives both ends of a pipe the same inheritance, so both start inheritable and the
    // parent's ends lose it below.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!::CreatePipe(&childInput, &native->input, &inheritable, 0)) {
        error = "cannot make a pipe";
        return nullptr;
    }
    if (!::CreatePipe(&native->output, &childOutput, &inheritable, 0)) {
        error = "cannot make a pipe";
        CloseIfOpen(childInput);
        CloseIfOpen(native->input);
        return nullptr;
    }
    // The child inherits only its own ends; children are started one at a time, so no
    // other child's ends are open to be inherited.
    ::SetHandleInformation(native->input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(native->output, HANDLE_FLAG_INHERIT, 0);
    std::string commandLine = WindowsCommandLine(program, arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    // Suspended until it has joined the job, so it cannot run outside it.
    const BOOL started =
        ::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_SUSPENDED, nullptr, nullptr, &startup, &child);
    // The parent must drop its copies of the child's ends: while it held the write end of the
    // output pipe, Read would never see the end of a child that has gone.
    CloseIfOpen(childInput);
    CloseIfOpen(childOutput);
    if (!started) {
        error =
            "cannot start a worker (CreateProcess error " + std::to_string(::GetLastError()) + ")";
        CloseIfOpen(native->input);
        CloseIfOpen(native->output);
        return nullptr;
    }
    if (const HANDLE job = ChildrenJob()) ::AssignProcessToJobObject(job, child.hProcess);
    ::ResumeThread(child.hThread);
    ::CloseHandle(child.hThread);
    native->process = child.hProcess;
    native->id = child.dwProcessId;
    return std::unique_ptr<ChildProgram>(new ChildProgram(std::move(native)));
}

// Wait comes first because it needs the process handle; with no time allowed it kills a child that
// still runs.
ChildProgram::~ChildProgram() {
    Wait(0);
    CloseInput();
    CloseIfOpen(native_->output);
    CloseIfOpen(native_->process);
}

bool ChildProgram::Write(const std::string& text) {
    size_t written = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where the last one
    // stopped. Empty text succeeds even after CloseInput.
    while (written < text.size()) {
        if (native_->input == nullptr) return false;
        DWORD n = 0;
        if (!::WriteFile(native_->input, text.data() + written,
                         static_cast<DWORD>(text.size() - written), &n, nullptr) ||
            n == 0) {
            return false;
        }
        written += n;
    }
    return true;
}

size_t ChildProgram::Read(char* buffer, size_t size) {
    DWORD got = 0;
    // When the child has ended and the pipe is drained, ReadFile fails with a broken pipe; this
    // and every other failure read as the end.
    if (!::ReadFile(native_->output, buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return got;
}

void ChildProgram::CloseInput() {
    CloseIfOpen(native_->input);
}

void ChildProgram::Kill() {
    ::TerminateProcess(native_->process, KILLED_CODE);
}

std::string ChildProgram::Wait(uint32_t timeoutMs) {
    // A timeout of 0 only looks whether the process has ended. TerminateProcess merely starts the
    // ending, so the second wait is needed before the exit code is final.
    if (::WaitForSingleObject(native_->process, timeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(native_->process, KILLED_CODE);
        ::WaitForSingleObject(native_->process, INFINITE);
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(native_->process, &code)) return "an end the system does not tell";
    // A child that returns 3 gives "exit status 3"; one ended with KILLED_CODE lies above the
    // bound and gives "exit code 0xC000013A".
    if (code >= FIRST_EXCEPTION_CODE) {
        char text[32];
        std::snprintf(text, sizeof text, "exit code 0x%08lX", static_cast<unsigned long>(code));
        return text;
    }
    return "exit status " + std::to_string(code);
}

uint32_t ChildProgram::id() const {
    return native_->id;
}

}  // namespace orvane::cli
