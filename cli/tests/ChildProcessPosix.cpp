/*
 * Starts the program with fork and execv and talks to it through three pipes, whose descriptors
 * become -1 once closed. Pump waits in poll, moves bytes into output_ and errors_, and closes a
 * pipe at its end of file, which is what ends the shared reading loops. Reap then collects the
 * exit status, killing the child once the deadline has passed.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "cli/tests/ChildProcess.h"

namespace orvane::cli::testing {

struct ChildProcess::Native {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int error = -1;
};

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : native_(std::make_unique<Native>()) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    native_->pid = fork();
    if (native_->pid < 0) throw std::runtime_error("fork");
    if (native_->pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Copies 0, 1 and 2 stay open. If the child kept in[1], its own standard input would not
        // reach end of file after CloseInput.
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
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and Wait then returns 127.
        _exit(127);
    }
    // While the parent held out[1] or err[1], reads from those pipes could not report end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    native_->input = in[1];
    native_->output = out[0];
    native_->error = err[0];
    // Makes a write to a child that has closed its input return -1 instead of ending this process;
    // the setting is process-wide.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    // With no time left, Wait goes straight to Reap, which kills a child that is still running.
    if (!ended_) Wait(0);
    for (const int fd : {native_->input, native_->output, native_->error}) {
        if (fd >= 0) close(fd);
    }
}

void ChildProcess::Write(const std::string& text) {
    size_t written = 0;
    while (written < text.size() && native_->input >= 0) {
        const ssize_t n = write(native_->input, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

bool ChildProcess::Interrupt() {
    return kill(native_->pid, SIGINT) == 0;
}

uint32_t ChildProcess::Id() const {
    return static_cast<uint32_t>(native_->pid);
}

void ChildProcess::CloseInput() {
    if (native_->input >= 0) close(native_->input);
    native_->input = -1;
}

bool ChildProcess::OutputOpen() const {
    return native_->output >= 0;
}

bool ChildProcess::AnyOutputOpen() const {
    return native_->output >= 0 || native_->error >= 0;
}

void ChildProcess::Pump(int32_t timeoutMs) {
    // poll skips negative descriptors and leaves their revents 0, so a closed pipe can keep its
    // place here.
    pollfd fds[2] = {{native_->output, POLLIN, 0}, {native_->error, POLLIN, 0}};
    if (!AnyOutputOpen()) return;
    if (poll(fds, 2, timeoutMs) <= 0) return;
    char buffer[4096];
    for (pollfd& fd : fds) {
        // A closed pipe may report only a hang-up without POLLIN, so a non-zero revents of either
        // kind leads to the read, which then returns 0.
        if (fd.fd < 0 || fd.revents == 0) continue;
        const ssize_t n = read(fd.fd, buffer, sizeof buffer);
        int& owner = fd.fd == native_->output ? native_->output : native_->error;
        std::string& sink = fd.fd == native_->output ? output_ : errors_;
        if (n <= 0) {
            close(owner);
            owner = -1;
        } else {
            sink.append(buffer, static_cast<size_t>(n));
        }
    }
}

int ChildProcess::Reap(int64_t deadlineMs) {
    int raw = 0;
    while (true) {
        // Asked before the deadline is checked, so a child that has already exited gives its real
        // status even when time is up.
        const pid_t done = waitpid(native_->pid, &raw, WNOHANG);
        if (done == native_->pid) break;
        if (NowMs() >= deadlineMs) {
            kill(native_->pid, SIGKILL);
            // Blocks until the killed child is collected, so that it does not remain as a zombie.
            waitpid(native_->pid, &raw, 0);
            return -1;
        }
        usleep(1000);
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace orvane::cli::testing
