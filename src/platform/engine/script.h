#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace casino {

class Driver;

// Runs the commands of a driver script, one a line; `#` starts a comment and arguments
// with spaces go in double quotes (with \" \\ and \n inside).
//   click "OBJECT"                         key NAME            type "TEXT"
//   wait SECONDS                           frames N            scene "NAME"
//   expect-text "OBJECT" "TEXT"            expect-active "OBJECT" true|false
//   expect-interactable "OBJECT" true|false
//   screenshot FILE.png                    dump FILE.json
//   settle [SECONDS]
class ScriptRunner {
public:
    enum class Outcome { Passed = 0, ExpectationFailed = 1, ScriptError = 2 };

    // The name of a request still waiting for its reply, or "" when none is. Scripts run
    // on virtual time while replies come in real time, so `settle` asks this.
    using PendingRequest = std::function<std::string()>;

    explicit ScriptRunner(Driver& driver, PendingRequest pendingRequest = {})
        : m_driver(driver), m_pendingRequest(std::move(pendingRequest)) {}

    // Stops at the first failure, after writing to stderr which line failed and why.
    Outcome RunFile(const std::filesystem::path& file);
    Outcome RunText(std::string_view script, std::string_view sourceName);

    // The last failure's message, "" after a pass.
    const std::string& Message() const { return m_message; }

    // Splits a line into words; false (with the reason) on an unterminated quote.
    static bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error);

private:
    Outcome RunLine(const std::vector<std::string>& words, std::string& message);
    // Steps frames until no request is pending for a few frames in a row, for at most
    // `seconds` of real time; at the time-out `message` names the pending request.
    Outcome Settle(double seconds, std::string& message);

    Driver& m_driver;
    PendingRequest m_pendingRequest;
    std::string m_message;
};

} // namespace casino
