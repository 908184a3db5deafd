#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane::cli {

// Another run of this program, started with its own arguments, its standard input and
// output on pipes to the parent (standard error is the parent's). It ends with its parent:
// on Linux the kernel kills it when the parent dies, on Windows every child belongs to a job
// that is killed when the parent's last handle to it closes.
class ChildProgram {
  public:
    // nullptr, with `error` set, when the process could not be made.
    static std::unique_ptr<ChildProgram> Start(const std::vector<std::string>& arguments,
                                               std::string& error);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Writes all of `text` to the child's input; false when the child no longer reads it.
    bool Write(const std::string& text);
    // Waits for bytes from the child's output; 0 when it has ended. One thread reads.
    size_t Read(char* buffer, size_t size);
    void CloseInput();
    // Ends the child at once; harmless when it has ended already.
    void Kill();
    // Waits up to `timeoutMs` for the end, then kills the child and waits for that. How it
    // ended: "exit status 3", "signal 9" (on Windows "exit code 0xC0000005" for a crash).
    std::string Wait(uint32_t timeoutMs);
    // The operating system's number for the process.
    uint32_t id() const;

    struct Native;

  private:
    explicit ChildProgram(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

}  // namespace orvane::cli
