/*
 * Runs a text script against the driver, line by line, and stops at the first line that does not
 * pass. RunFile reads the whole file and hands it to RunText, which splits it into lines, has
 * Tokenize cut each into words and passes them to RunLine. RunLine checks the arguments, calls the
 * driver and returns an outcome with a message, to which RunText adds the source name and line
 * number. Malformed commands count as script errors, while unmet expectations and missing objects
 * count as failed expectations.
 */
#include "platform/engine/script.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "platform/engine/driver.h"
#include "platform/engine/input.h"

namespace casino {

namespace {

using Outcome = ScriptRunner::Outcome;

constexpr double kDefaultSettleSeconds = 10.0;
// A reply often starts the next request (the registration asks for the player record), so
// the requests count as settled only after this many quiet frames in a row.
constexpr int kSettledFrames = 3;

// Writes text the way Tokenize reads it, so a value shown in a message can be pasted back into a
// script. A line break becomes \n, which also keeps the message on one line.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// Accepts only the exact lower-case words, and leaves the value alone otherwise.
bool ParseBool(std::string_view word, bool& value) {
    if (word == "true") {
        value = true;
        return true;
    }
    if (word == "false") {
        value = false;
        return true;
    }
    return false;
}

// The whole word must be a number, so "5s" fails because the parse stops at the s. The finite
// check turns away "inf" and "nan", which strtod accepts. The value is overwritten even when the
// result is false.
bool ParseSeconds(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && std::isfinite(value) && value >= 0.0 && value <= 24.0 * 3600.0;
}

// from_chars takes no leading blank or plus sign and reports overflow as an error. "12x" fails
// because the end is not reached, and "-1" parses but falls outside the range of 0 to 10,000,000.
bool ParseCount(std::string_view word, int& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size() && value >= 0 && value <= 10'000'000;
}

} // namespace

// A line such as type "a \"b\"" # note gives two words: type, and a "b". Only a quote or # at the
// start of a word is special, so a#b stays one word. On an error, the words read before it remain
// in the list.
bool ScriptRunner::Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank, because files are opened in binary mode and lines
        // with Windows endings still carry it.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash before n makes a line break; before any other character it yields
                // that character, which covers \" and \\. As the last character of the line it is
                // kept as it is, and the quote is then reported as not closed.
                if (d == '\\' && i < line.size()) {
                    const char escaped = line[i++];
                    word += escaped == 'n' ? '\n' : escaped;
                    continue;
                }
                word += d;
            }
            if (!closed) {
                error = "a quoted argument is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        // An empty pair of quotes still adds a word, so that expect-text can compare with an empty
        // text.
        words.push_back(std::move(word));
    }
    return true;
}

Outcome ScriptRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        m_message = fmt::format("{}: the script cannot be read", file.string());
        std::fprintf(stderr, "%s\n", m_message.c_str());
        return Outcome::ScriptError;
    }
    std::stringstream content;
    content << in.rdbuf();
    return RunText(content.str(), file.string());
}

// The loop also accepts a start equal to the size: an empty script, or the end after a final line
// break, is read as one blank line and passes. Blank and comment lines still advance the line
// number, so it matches what an editor shows.
Outcome ScriptRunner::RunText(std::string_view script, std::string_view sourceName) {
    m_message.clear();
    std::vector<std::string> words;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= script.size()) {
        const std::size_t end = script.find('\n', start);
        const std::string_view line = script.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        std::string problem;
        Outcome outcome = Outcome::Passed;
        if (!Tokenize(line, words, problem)) {
            outcome = Outcome::ScriptError;
        } else if (!words.empty()) {
            outcome = RunLine(words, problem);
        }
        if (outcome != Outcome::Passed) {
            m_message = fmt::format("{}:{}: {}", sourceName, lineNumber, problem);
            std::fprintf(stderr, "%s\n", m_message.c_str());
            return outcome;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return Outcome::Passed;
}

// Needs at least one word, which RunText ensures by skipping empty lines. Every branch returns, so
// reaching the end means the command is unknown.
Outcome ScriptRunner::RunLine(const std::vector<std::string>& words, std::string& message) {
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;
    // The two helpers below fill in the message and return the outcome, so that a branch can
    // report and leave in one statement.
    const auto wrongArguments = [&](std::string_view usage) {
        message = fmt::format("{} takes {} (got {} argument{})", command, usage, arguments, arguments == 1 ? "" : "s");
        return Outcome::ScriptError;
    };
    const auto missing = [&](const std::string& name) {
        message = fmt::format("{}: there is no object {} in the loaded scenes", command, Quote(name));
        return Outcome::ExpectationFailed;
    };

    if (command == "click") {
        if (arguments != 1) {
            return wrongArguments("an object name");
        }
        return m_driver.Click(words[1]) ? Outcome::Passed : missing(words[1]);
    }
    if (command == "key") {
        if (arguments != 1) {
            return wrongArguments("a key name");
        }
        const auto key = KeyFromName(words[1]);
        if (!key) {
            message = fmt::format("key: {} is not a key (escape, enter, space, backspace, a letter or a digit)",
                                  Quote(words[1]));
            return Outcome::ScriptError;
        }
        m_driver.PressKey(*key);
        return Outcome::Passed;
    }
    if (command == "type") {
        if (arguments != 1) {
            return wrongArguments("a text");
        }
        m_driver.Type(words[1]);
        return Outcome::Passed;
    }
    if (command == "wait") {
        double seconds = 0.0;
        if (arguments != 1) {
            return wrongArguments("a number of seconds");
        }
        if (!ParseSeconds(words[1], seconds)) {
            message = fmt::format("wait: {} is not a number of seconds from 0 to 86400", Quote(words[1]));
            return Outcome::ScriptError;
        }
        m_driver.Wait(seconds);
        return Outcome::Passed;
    }
    if (command == "frames") {
        int count = 0;
        if (arguments != 1) {
            return wrongArguments("a number of frames");
        }
        if (!ParseCount(words[1], count)) {
            message = fmt::format("frames: {} is not a whole number of frames", Quote(words[1]));
            return Outcome::ScriptError;
        }
        m_driver.Frames(count);
        return Outcome::Passed;
    }
    if (command == "settle") {
        // The default stands when no argument is given; "settle 30" overwrites it.
        double seconds = kDefaultSettleSeconds;
        if (arguments > 1) {
            return wrongArguments("at most a number of seconds");
        }
        if (arguments == 1 && !ParseSeconds(words[1], seconds)) {
            message = fmt::format("settle: {} is not a number of seconds from 0 to 86400", Quote(words[1]));
            return Outcome::ScriptError;
        }
        return Settle(seconds, message);
    }
    if (command == "expect-text") {
        if (arguments != 2) {
            return wrongArguments("an object name and a text");
        }
        // Looked up first, so that a missing object and an object without text give different
        // messages.
        if (m_driver.Find(words[1]) == nullptr) {
            return missing(words[1]);
        }
        const auto text = m_driver.TextOf(words[1]);
        if (!text) {
            message = fmt::format("expect-text {}: expected {}, found an object without text", Quote(words[1]),
                                  Quote(words[2]));
            return Outcome::ExpectationFailed;
        }
        if (*text != words[2]) {
            message = fmt::format("expect-text {}: expected {}, found {}", Quote(words[1]), Quote(words[2]), Quote(*text));
            return Outcome::ExpectationFailed;
        }
        return Outcome::Passed;
    }
    if (command == "expect-active" || command == "expect-interactable") {
        bool expected = false;
        if (arguments != 2) {
            return wrongArguments("an object name and true or false");
        }
        if (!ParseBool(words[2], expected)) {
            message = fmt::format("{}: {} is neither true nor false", command, Quote(words[2]));
            return Outcome::ScriptError;
        }
        bool found = false;
        if (command == "expect-active") {
            found = m_driver.IsActive(words[1]);
        } else {
            // An empty result means there is no answer for that name, which is reported as a
            // missing object rather than as false.
            const auto interactable = m_driver.IsInteractable(words[1]);
            if (!interactable) {
                return missing(words[1]);
            }
            found = *interactable;
        }
        if (found != expected) {
            message = fmt::format("{} {}: expected {}, found {}", command, Quote(words[1]), expected, found);
            return Outcome::ExpectationFailed;
        }
        return Outcome::Passed;
    }
    if (command == "screenshot" || command == "dump") {
        if (arguments != 1) {
            return wrongArguments("a file name");
        }
        const bool written = command == "screenshot" ? m_driver.Screenshot(words[1]) : m_driver.Dump(words[1]);
        if (!written) {
            // A file that cannot be written is a script error, since it says nothing about the
            // state of the game.
            message = fmt::format("{}: {} could not be written", command, Quote(words[1]));
            return Outcome::ScriptError;
        }
        return Outcome::Passed;
    }
    if (command == "scene") {
        if (arguments != 1) {
            return wrongArguments("a scene name");
        }
        if (!m_driver.LoadScene(words[1])) {
            message = fmt::format("scene: there is no scene called {}", Quote(words[1]));
            return Outcome::ScriptError;
        }
        return Outcome::Passed;
    }
    message = fmt::format("{} is not a command", Quote(command));
    return Outcome::ScriptError;
}

// Each turn steps one frame and then asks for a pending request, so a request sent during that
// frame is noticed. With no callback set, nothing is ever pending and it returns after three
// frames.
Outcome ScriptRunner::Settle(double seconds, std::string& message) {
    const auto pending = [this] { return m_pendingRequest ? m_pendingRequest() : std::string(); };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int quietFrames = 0;
    std::string waitingFor;
    while (quietFrames < kSettledFrames) {
        m_driver.Frames(1);
        waitingFor = pending();
        if (waitingFor.empty()) {
            ++quietFrames;
            continue;
        }
        // The quiet frames must be consecutive: after two quiet frames and a pending one, three
        // more quiet frames are needed.
        quietFrames = 0;
        // The time limit is checked only while something is pending, so a limit of 0 still passes
        // when the first three frames are quiet.
        if (std::chrono::steady_clock::now() >= giveUp) {
            message = fmt::format("settle: {} is still waiting for its reply after {} s", Quote(waitingFor), seconds);
            return Outcome::ExpectationFailed;
        }
        // Only a reply on its way needs real time; the frames themselves are virtual.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Outcome::Passed;
}

} // namespace casino
