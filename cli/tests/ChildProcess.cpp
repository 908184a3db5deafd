#include "cli/tests/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace orvane::cli::testing {
namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string ProgramPath() {
    return ORVANE_PROGRAM;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        std::vector<char*> argv;
        std::string program = ProgramPath();
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    outputPipe_ = out[0];
    errorPipe_ = err[0];
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    if (!ended_) Wait(0);
    for (const int fd : {input_, outputPipe_, errorPipe_}) {
        if (fd >= 0) close(fd);
    }
}

void ChildProcess::Write(const std::string& text) {
    size_t written = 0;
    while (written < text.size() && input_ >= 0) {
        const ssize_t n = write(input_, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

bool ChildProcess::Pump(int32_t timeoutMs) {
    pollfd fds[2] = {{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    if (outputPipe_ < 0 && errorPipe_ < 0) return false;
    if (poll(fds, 2, timeoutMs) <= 0) return outputPipe_ >= 0 || errorPipe_ >= 0;
    char buffer[4096];
    for (pollfd& fd : fds) {
        if (fd.fd < 0 || fd.revents == 0) continue;
        const ssize_t n = read(fd.fd, buffer, sizeof buffer);
        int& owner = fd.fd == outputPipe_ ? outputPipe_ : errorPipe_;
        std::string& sink = fd.fd == outputPipe_ ? output_ : errors_;
        if (n <= 0) {
            close(owner);
            owner = -1;
        } else {
            sink.append(buffer, static_cast<size_t>(n));
        }
    }
    return true;
}

std::optional<std::string> ChildProcess::ReadLine(int32_t timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (true) {
        const size_t end = output_.find('\n', consumed_);
        if (end != std::string::npos) {
            std::string line = output_.substr(consumed_, end - consumed_);
            consumed_ = end + 1;
            return line;
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0 || outputPipe_ < 0) return std::nullopt;
        Pump(static_cast<int32_t>(left));
    }
}

int ChildProcess::Wait(int32_t timeoutMs) {
    if (ended_) return status_;
    const int64_t deadline = NowMs() + timeoutMs;
    while (outputPipe_ >= 0 || errorPipe_ >= 0) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) break;
        Pump(static_cast<int32_t>(left));
    }
    int raw = 0;
    while (true) {
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) break;
        if (NowMs() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &raw, 0);
            ended_ = true;
            status_ = -1;
            return status_;
        }
        usleep(1000);
    }
    ended_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
}

RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                     int32_t timeoutMs) {
    ChildProcess child(arguments);
    child.Write(input);
    child.CloseInput();
    const int status = child.Wait(timeoutMs);
    return {status, child.output(), child.errors()};
}

}  // namespace orvane::cli::testing
