#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace casino {

using AnalyticsParameters = std::map<std::string, std::string>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Start(std::string_view applicationKey) = 0;
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;
    // Waits until every event logged so far is written; for shutdown and tests.
    virtual void Flush() = 0;
};

// Appends each event as one JSON line to a file ("analytics.jsonl" in the data folder):
// {"time":"<UTC ISO 8601>","key":"<application key>","event":"<name>","params":{...}}.
// LogEvent only queues the line; a writer thread appends it, so a frame never waits on
// the disk.
class JsonLinesAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Start(std::string_view applicationKey) override;
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
    void Flush() override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace casino
