#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "cli/os/ChildProgram.h"
#include "cli/os/ProcessFacts.h"

namespace orvane::cli {

struct ChildProgram::Native {
    pid_t pid = -1;
    int input = -1;   // the child's standard input, written by the parent
    int output = -1;  // the child's standard output, read by the parent
    bool reaped = false;
    int status = 0;
};

ChildProgram::ChildProgram(std::unique_ptr<Native> native) : native_(std::move(native)) {}

std::unique_ptr<ChildProgram> ChildProgram::Start(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    const std::string program = OwnProgramPath();
    if (program.empty()) {
        error = "the program cannot find its own file to start a worker";
        return nullptr;
    }
    // A child that dies leaves a pipe that refuses writes; the write reports it.
    signal(SIGPIPE, SIG_IGN);
    // Close-on-exec, so that no later child inherits another child's pipes and keeps them
    // open after that child has ended.
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    // Everything the child needs is made before the fork: after it, in a program with
    // threads, the child may only make system calls.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        return nullptr;
    }
    if (pid == 0) {
        // The kernel ends the child when the parent goes, however the parent ends; a parent
        // that went before this call is seen by the check after it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        execv(name.c_str(), argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    auto native = std::make_unique<Native>();
    native->pid = pid;
    native->input = toChild[1];
    native->output = fromChild[0];
    return std::unique_ptr<ChildProgram>(new ChildProgram(std::move(native)));
}

ChildProgram::~ChildProgram() {
    if (!native_->reaped) Wait(0);
    CloseInput();
    if (native_->output >= 0) close(native_->output);
}

bool ChildProgram::Write(const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        if (native_->input < 0) return false;
        const ssize_t n = write(native_->input, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

size_t ChildProgram::Read(char* buffer, size_t size) {
    while (true) {
        const ssize_t n = read(native_->output, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
}

void ChildProgram::CloseInput() {
    if (native_->input >= 0) close(native_->input);
    native_->input = -1;
}

void ChildProgram::Kill() {
    // Until it is reaped the process keeps its number, so this cannot reach another.
    if (!native_->reaped) kill(native_->pid, SIGKILL);
}

std::string ChildProgram::Wait(uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!native_->reaped) {
        const pid_t done = waitpid(native_->pid, &native_->status, WNOHANG);
        if (done == native_->pid) {
            native_->reaped = true;
            break;
        }
        if (done < 0 && errno != EINTR) {
            native_->reaped = true;
            return "an end the system does not tell";
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(native_->pid, SIGKILL);
            while (waitpid(native_->pid, &native_->status, 0) < 0 && errno == EINTR) {
            }
            native_->reaped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const int status = native_->status;
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "an end the system does not tell";
}

uint32_t ChildProgram::id() const {
    return static_cast<uint32_t>(native_->pid);
}

}  // namespace orvane::cli
