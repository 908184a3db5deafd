#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::cli::testing {

// The program under test as a child process with pipes on its standard input, output and
// error. Every wait is bounded. The output reads the same on every platform: where the
// child writes its lines in text mode (Windows), each "\r\n" arrives as "\n".
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& text);
    // Ctrl-C as a terminal sends it (SIGINT); false where the platform cannot send it to
    // this child alone (Windows).
    bool Interrupt();
    void CloseInput();
    // The next line of standard output, or nullopt when none came within `timeoutMs`.
    std::optional<std::string> ReadLine(int32_t timeoutMs);
    // Waits for the end (killing the child after `timeoutMs`); the exit status, -1 if killed
    // or ended by a crash.
    int Wait(int32_t timeoutMs);
    // The system's number for the child process.
    uint32_t Id() const;
    // Everything the child wrote, once it has ended.
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

  private:
    // Reads what is available within `timeoutMs` into output_ and errors_; returns at the
    // first bytes, when the time is up or when both pipes have closed.
    void Pump(int32_t timeoutMs);
    bool OutputOpen() const;
    bool AnyOutputOpen() const;
    // The exit status once both pipes have closed, waiting (and killing) as Wait says.
    int Reap(int64_t deadlineMs);

    // The platform's process and pipe handles.
    struct Native;
    std::unique_ptr<Native> native_;
    std::string output_;
    std::string errors_;
    size_t consumed_ = 0;  // of output_, by ReadLine
    int status_ = -1;
    bool ended_ = false;
};

struct RunResult {
    int status;
    std::string output;
    std::string errors;
};

// Runs the program with `input` on its standard input and waits for it.
RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& input = "",
                     int32_t timeoutMs = 60000);

// The program under test, built beside its module.
std::string ProgramPath();

// Milliseconds of a steady clock, for deadlines.
int64_t NowMs();

}  // namespace orvane::cli::testing
