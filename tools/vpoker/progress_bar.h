#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace casino::vpoker {

// A one-line progress bar on stderr with the percent done and the time left. It draws only
// when stderr is a terminal and the run has lasted half a second, at most ten times a second,
// and clears its line when done.
class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // fraction from 0 to 1; safe to call from any thread.
    void Update(double fraction);
    void Finish();

private:
    std::string m_label;
    bool m_enabled = false;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
    std::mutex m_mutex;
};

} // namespace casino::vpoker
