// Child processes on Windows, which has no fork: the test program starts itself again
// with a filter that selects the running test, and the marker variable set; in the child
// the same test reaches RunInChildProcess again and runs the scenario there.

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "host/tests/SubstituteHost.h"
#include "host/tests/win32/UserInterfaceWatch.h"

namespace orvane::hosttest {
namespace {

constexpr const char* CHILD_MARKER = "ORVANE_HOST_TEST_CHILD";
// Exit codes from this value up are exceptions (a crash), not a program's own code.
constexpr DWORD FIRST_EXCEPTION_CODE = 0xC0000000;

bool IsChildProcess() {
    return ::GetEnvironmentVariableA(CHILD_MARKER, nullptr, 0) != 0;
}

struct PipeReader {
    HANDLE pipe;
    std::string text;
};

DWORD WINAPI ReadUntilClosed(LPVOID parameter) {
    PipeReader* reader = static_cast<PipeReader*>(parameter);
    char buffer[512];
    DWORD got = 0;
    while (::ReadFile(reader->pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        reader->text.append(buffer, got);
    }
    return 0;
}

ChildOutcome Failure(const char* why) {
    return ChildOutcome{false, -1, why};
}

}  // namespace

ChildOutcome RunInChildProcess(int32_t (*scenario)(), int32_t timeoutMilliseconds) {
    if (IsChildProcess()) {
        // Lines go to the parent as they are, without the text mode's carriage returns.
        _setmode(_fileno(stderr), _O_BINARY);
        win32::NoteUserInterfaceEvents();
        const int32_t result = scenario();
        std::fflush(nullptr);
        ::ExitProcess(static_cast<UINT>(result));
    }

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return Failure("no test is running");
    char program[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return Failure("cannot name the test program");
    std::string commandLine = std::string("\"") + program +
                              "\" --gtest_filter=" + test->test_suite_name() + "." + test->name();

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return Failure("cannot make a pipe");
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    // The child's own test output is not wanted.
    HANDLE nowhere = ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere;
    startup.hStdOutput = nowhere;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION child{};
    ::SetEnvironmentVariableA(CHILD_MARKER, "1");
    const BOOL started = ::CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &child);
    ::SetEnvironmentVariableA(CHILD_MARKER, nullptr);
    ::CloseHandle(writeEnd);
    if (nowhere != INVALID_HANDLE_VALUE) ::CloseHandle(nowhere);
    if (!started) {
        ::CloseHandle(readEnd);
        return Failure("cannot start the child process");
    }
    ::CloseHandle(child.hThread);

    PipeReader reader{readEnd, ""};
    HANDLE readerThread = ::CreateThread(nullptr, 0, ReadUntilClosed, &reader, 0, nullptr);
    bool killed = false;
    if (::WaitForSingleObject(child.hProcess, static_cast<DWORD>(timeoutMilliseconds)) !=
        WAIT_OBJECT_0) {
        ::TerminateProcess(child.hProcess, FIRST_EXCEPTION_CODE);
        ::WaitForSingleObject(child.hProcess, static_cast<DWORD>(timeoutMilliseconds));
        killed = true;
    }
    // The child has ended, so its end of the pipe is closed and the reader finishes.
    if (readerThread != nullptr) {
        ::WaitForSingleObject(readerThread, static_cast<DWORD>(timeoutMilliseconds));
        ::CloseHandle(readerThread);
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(child.hProcess, &exitCode);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(readEnd);

    ChildOutcome outcome;
    outcome.exited = !killed && exitCode < FIRST_EXCEPTION_CODE;
    outcome.exitCode = outcome.exited ? static_cast<int32_t>(exitCode) : -1;
    outcome.errorOutput = reader.text;
    return outcome;
}

}  // namespace orvane::hosttest
