// The request log: whole lines in whole blocks, the budget and its summary, the switch.

#include "server/access_log.h"

#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace casino::server {
namespace {

// Collects what the log writes, block by block.
struct Collected {
    // The output callback and Lines both take this mutex, so a block handed over on another thread
    // cannot be appended while the test walks the vector.
    std::mutex mutex;
    std::vector<std::string> blocks;

    AccessLog::Output Output() {
        // The callback keeps a pointer to this object, so a Collected has to be declared before
        // the log that writes to it and outlive it.
        return [this](std::string_view block) {
            const std::lock_guard lock(mutex);
            // The view is copied into a string of its own, so the block stays readable after the
            // log has reused or freed its buffer.
            blocks.emplace_back(block);
        };
    }
    std::vector<std::string> Lines() {
        const std::lock_guard lock(mutex);
        std::vector<std::string> lines;
        for (const std::string& block : blocks) {
            EXPECT_TRUE(!block.empty() && block.back() == '\n') << "a block ends with a whole line";
            std::istringstream input(block);
            // getline drops the newline, so a block "a\nb\n" yields "a" and "b" and no empty third
            // line.
            for (std::string line; std::getline(input, line);) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

SettingsHolder Holder(LogSettings log) {
    LiveSettings live;
    live.log = log;
    return SettingsHolder(live);
}

TEST(AccessLogTest, WritesTheServersLineLayoutAtFlush) {
    const SettingsHolder settings = Holder(LogSettings{});
    Collected collected;
    AccessLog log(settings, collected.Output());
    log.Request("GET", "/ping", 204, 17, "");
    log.Request("POST", "/Zel/get_point.php", 200, 250, "0123456789ab");
    // The log is still alive when the lines are read, so nothing but this call makes sure that
    // both have reached the output.
    log.Flush();
    const std::vector<std::string> lines = collected.Lines();
    ASSERT_EQ(lines.size(), 2U);
    // The time differs from run to run, so only its shape is matched here; the text after it is
    // compared exactly below.
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} info .*)");
    EXPECT_TRUE(std::regex_match(lines[0], stamp)) << lines[0];
    // An empty device leaves out the whole " device ..." part, so the line ends with the duration.
    EXPECT_TRUE(lines[0].ends_with(" info GET /ping 204 17us")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" info POST /Zel/get_point.php 200 250us device 0123456789ab")) << lines[1];
}

// Five requests go in each time. A budget of 3 lets three lines through and the summary reports
// the other 2; a budget of 5 leaves nothing to report; with the switch off there are no request
// lines and no summary either.
TEST(AccessLogTest, KeepsToTheBudgetAndSumsUpTheRestAtStop) {
    const struct {
        LogSettings settings;
        std::size_t requestLines;
        const char* summary; // nullptr: none
    } cases[] = {
        {LogSettings{true, 3}, 3, "access log: 2 request lines left out over the budget of 3 a second"},
        {LogSettings{true, 5}, 5, nullptr},
        {LogSettings{false, 5}, 0, nullptr},
    };
    for (const auto& test : cases) {
        const SettingsHolder settings = Holder(test.settings);
        Collected collected;
        {
            // The inner scope destroys the log before the lines are read, because the summary is
            // expected at stop and no Flush is called here.
            AccessLog log(settings, collected.Output());
            for (int request = 0; request < 5; ++request) {
                log.Request("GET", "/ping", 204, request, "");
            }
        }
        const std::vector<std::string> lines = collected.Lines();
        std::size_t requestLines = 0;
        std::size_t summaries = 0;
        for (const std::string& line : lines) {
            // No device is passed, so a request line ends in "us", while the summary ends in "a
            // second" and is not counted here.
            requestLines += line.ends_with("us") ? 1U : 0U;
            if (test.summary != nullptr && line.ends_with(test.summary)) {
                ++summaries;
            }
        }
        EXPECT_EQ(requestLines, test.requestLines) << test.settings.accessLinesPerSecond;
        EXPECT_EQ(summaries, test.summary != nullptr ? 1U : 0U) << test.settings.accessLinesPerSecond;
        EXPECT_EQ(lines.size(), requestLines + summaries) << "nothing else is written";
    }
}

TEST(AccessLogTest, AReloadTurnsTheLinesOffWithinAMoment) {
    SettingsHolder settings = Holder(LogSettings{});
    Collected collected;
    AccessLog log(settings, collected.Output());
    log.Request("GET", "/a", 200, 1, "");
    settings.Replace(LiveSettings{.log = LogSettings{false, 1000}});
    // The new settings take effect after a delay, so the test waits three periods; without the
    // wait "/b" could still be written under the old ones.
    std::this_thread::sleep_for(AccessLog::kPeriod * 3);
    log.Request("GET", "/b", 200, 1, "");
    log.Flush();
    const std::vector<std::string> lines = collected.Lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with("GET /a 200 1us"));
}

TEST(AccessLogTest, LinesFromManyThreadsArriveWholeAndAllOfThem) {
    // The budget lies far above the 4 * 2000 = 8000 lines sent, so none may be left out.
    const SettingsHolder settings = Holder(LogSettings{true, 1'000'000});
    Collected collected;
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    {
        AccessLog log(settings, collected.Output());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            // The thread number is captured by value because the loop changes it. The log is
            // captured by reference, which holds because every thread is joined before the log's
            // scope ends.
            threads.emplace_back([&log, thread] {
                const std::string path = "/thread/" + std::to_string(thread);
                for (int line = 0; line < kLines; ++line) {
                    log.Request("GET", path, 200, line, "");
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    std::map<std::string, int> next;
    const std::regex layout(R"(.* info GET (/thread/\d) 200 (\d+)us)");
    for (const std::string& line : collected.Lines()) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, layout)) << line;
        // Each thread's lines keep their order.
        EXPECT_EQ(std::stoi(match[2]), next[match[1]]++) << line;
    }
    // A thread without a single line would be missing from the map, and the loop below would pass
    // over it unnoticed.
    ASSERT_EQ(next.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [path, count] : next) {
        EXPECT_EQ(count, kLines) << path;
    }
}

} // namespace
} // namespace casino::server
