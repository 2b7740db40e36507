/*
 * Starts a program with its stdout and stderr on two pipes, reads each to its end, then waits for
 * the child and hands everything back in one result. A failed start is reported as a test failure
 * and leaves the default result.
 */
#pragma once

// Runs one of the built command-line tools and collects its output and exit status.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace casino::testing {

// A status of -1 means the program did not start or did not exit normally, for example when a
// signal ended it.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Stops at end of file or on a read error, returning what was read so far.
inline std::string ReadAll(const int descriptor) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count = read(descriptor, buffer.data(), buffer.size());
        if (count <= 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return text;
}

// Runs the program with the arguments, no shell involved. Stderr is small, so reading stdout to
// the end first cannot block the child.
inline RunResult RunCommand(const char* path, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers refer into words, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or ReadAll would never see the end of the pipes.
    close(outPipe[1]);
    close(errPipe[1]);
    RunResult result;
    EXPECT_EQ(spawned, 0) << "cannot start " << path;
    if (spawned == 0) {
        result.out = ReadAll(outPipe[0]);
        result.err = ReadAll(errPipe[0]);
        int status = 0;
        waitpid(child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
}

} // namespace casino::testing
