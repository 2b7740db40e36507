#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace casino::test {

// A child process started with posix_spawn (never through a shell).
class Process {
public:
    enum class Output { Inherit, Capture };

    Process() = default;
    // errorFile, when not empty, receives the standard error (appended).
    Process(const std::vector<std::string>& arguments, Output output, const std::string& errorFile = {});
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // Kills the process (SIGKILL) if it still runs and reaps it.
    ~Process();

    pid_t Id() const { return m_pid; }
    bool Running() const { return m_pid > 0; }

    // Reads the captured standard output up to the next newline, within the time limit.
    // Returns false on end of output or time-out.
    bool ReadLine(std::string& line, std::chrono::milliseconds limit);

    void Signal(int signal) const;
    // Waits for the exit and returns the status as waitpid gives it, or -1 on time-out.
    int Wait(std::chrono::milliseconds limit);

private:
    void Reset();

    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_pending;
};

// Runs a command to its end and returns its exit code (or -1 when it died by a signal).
int RunCommand(const std::vector<std::string>& arguments);

} // namespace casino::test
