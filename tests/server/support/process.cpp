/*
 * Starts child processes and follows them: their output line by line, signals, and their exit
 * status. Process and RunCommand both launch through Spawn. In a Process, a positive m_pid means a
 * child not yet reaped; it goes back to -1 once waitpid has collected it, because the system may
 * then give the number to another process. m_output is the read end of the pipe, or -1 without
 * capture, and m_pending holds bytes read but not yet returned as lines.
 */
#include "tests/server/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace casino::test {

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, int outputFd, const std::string& errorFile = {}) {
    // The pointers lead into the caller's strings, which must outlive the spawn call. The list
    // must not be empty, since its first entry is the program.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        // The copy made by dup2 has no close-on-exec flag, so it survives in the child while the
        // O_CLOEXEC pipe ends close.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    if (!errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    pid_t pid = -1;
    const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (status != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    return pid;
}

} // namespace

Process::Process(const std::vector<std::string>& arguments, Output output, const std::string& errorFile) {
    int pipeFds[2] = {-1, -1};
    if (output == Output::Capture) {
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
    }
    try {
        m_pid = Spawn(arguments, pipeFds[1], errorFile);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the pipe is closed here.
        if (pipeFds[0] >= 0) {
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        throw;
    }
    // If the parent kept the write end, ReadLine would never see the end of output after the child
    // exits.
    if (pipeFds[1] >= 0) {
        close(pipeFds[1]);
    }
    m_output = pipeFds[0];
}

Process::Process(Process&& other) noexcept
    : m_pid(other.m_pid), m_output(other.m_output), m_pending(std::move(other.m_pending)) {
    // Leaves other without a child or descriptor, so its destructor neither kills nor closes what
    // moved here.
    other.m_pid = -1;
    other.m_output = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far is killed and reaped before its pid is overwritten.
        Reset();
        m_pid = other.m_pid;
        m_output = other.m_output;
        m_pending = std::move(other.m_pending);
        other.m_pid = -1;
        other.m_output = -1;
    }
    return *this;
}

Process::~Process() { Reset(); }

void Process::Reset() {
    if (m_pid > 0) {
        // SIGKILL cannot be caught, so the blocking waitpid below does not depend on the child's
        // cooperation.
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (m_output >= 0) {
        close(m_output);
        m_output = -1;
    }
}

bool Process::ReadLine(std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Buffered data comes before the clock, so a complete line is returned even with a limit
        // of 0. After reading "a\nb" the call returns "a" and keeps "b"; a last piece without a
        // newline is not returned.
        if (const std::size_t newline = m_pending.find('\n'); newline != std::string::npos) {
            line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_output < 0 || left.count() <= 0) {
            return false;
        }
        pollfd descriptor{m_output, POLLIN, 0};
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t count = read(m_output, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(count));
    }
}

void Process::Signal(int signal) const {
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

// Polls every 10 ms and checks at least once, even with a limit of 0. The status is the raw one,
// so exit code 3 comes back as 768. After a time-out the child is still held and can be waited for
// again.
int Process::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

int RunCommand(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments, -1);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // Gives -1 for a death by signal, so callers that compare with 0 see a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace casino::test
