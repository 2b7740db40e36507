#pragma once

// What the load helpers do first: take every descriptor the hard limit allows, and stop
// their loop cleanly on SIGTERM or SIGINT (g_stop turns 1).

#include <sys/resource.h>

#include <csignal>

inline volatile std::sig_atomic_t g_stop = 0;

inline void PrepareLoadClient() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::signal(SIGINT, [](int) { g_stop = 1; });
}
