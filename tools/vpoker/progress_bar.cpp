/*
 * Redraws one line on stderr while work advances and wipes it at the end. Update drops calls that
 * come too early or too soon after the last drawing, and Finish wipes only if something was drawn.
 * Both hold the mutex while they use the drawing state, and the destructor calls Finish, so the
 * line also goes away when an exception unwinds the owner.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>
#include <unistd.h>

namespace casino::vpoker {

namespace {

constexpr int kBarWidth = 30;

std::string Duration(const double seconds) {
    // Adding a half rounds to the nearest second: 59.6 becomes 60 and prints as "1:00", and 3725
    // prints as "1:02:05".
    const auto whole = static_cast<long long>(seconds + 0.5);
    if (whole >= 3600) {
        return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    }
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

} // namespace

// m_enabled is set only here, which lets Update read it before taking the lock. m_lastDraw copies
// m_start, so m_start must stay declared before it.
ProgressBar::ProgressBar(std::string label)
    : m_label(std::move(label)), m_enabled(::isatty(STDERR_FILENO) == 1), m_start(std::chrono::steady_clock::now()),
      m_lastDraw(m_start) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Update(const double fraction) {
    if (!m_enabled) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // A run that ends within half a second shows no bar at all.
    if (now - m_start < std::chrono::milliseconds(500) ||
        (m_drawn && now - m_lastDraw < std::chrono::milliseconds(100))) {
        return;
    }
    m_lastDraw = now;
    m_drawn = true;
    const double done = std::clamp(fraction, 0.0, 1.0);
    const double elapsed = std::chrono::duration<double>(now - m_start).count();
    const int filled = static_cast<int>(done * kBarWidth);
    // The estimate assumes a steady pace: a quarter done after 10 seconds leaves 10 * 0.75 / 0.25
    // = 30 seconds. Up to one percent no time is given, which also avoids dividing by zero.
    const std::string left = done > 0.01 ? Duration(elapsed * (1.0 - done) / done) + " left" : "--:-- left";
    fmt::print(stderr, "\r{} [{}{}] {:3}% {}   ", m_label, std::string(static_cast<std::size_t>(filled), '#'),
               std::string(static_cast<std::size_t>(kBarWidth - filled), ' '), static_cast<int>(done * 100), left);
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    const std::lock_guard lock(m_mutex);
    if (m_enabled && m_drawn) {
        // Besides the label and the bar, a drawn line has 12 fixed columns and the time text, 12
        // more for "1:02:05 left", so 30 extra blanks cover it.
        fmt::print(stderr, "\r{}\r", std::string(m_label.size() + kBarWidth + 30, ' '));
        std::fflush(stderr);
        // With this reset, the destructor's call does nothing after an explicit Finish.
        m_drawn = false;
    }
}

} // namespace casino::vpoker
