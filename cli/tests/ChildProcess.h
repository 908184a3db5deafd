#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::cli::testing {

// The program under test as a child process with pipes on its standard input, output and
// error. Every wait is bounded.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& text);
    void CloseInput();
    // The next line of standard output, or nullopt when none came within `timeoutMs`.
    std::optional<std::string> ReadLine(int32_t timeoutMs);
    // Waits for the end (killing the child after `timeoutMs`); the exit status, -1 if killed.
    int Wait(int32_t timeoutMs);
    // Everything the child wrote, once it has ended.
    const std::string& output() const { return output_; }
    const std::string& errors() const { return errors_; }

  private:
    // Reads what is available within `timeoutMs`; false when nothing more will come.
    bool Pump(int32_t timeoutMs);

    pid_t pid_ = -1;
    int input_ = -1;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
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

}  // namespace orvane::cli::testing
