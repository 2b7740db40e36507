/*
 * Checks how a script line is split into words: quotes hold words together and can make an empty
 * one, a # outside quotes starts a comment, and backslash escapes are resolved inside quotes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/script.h"

namespace casino::testing {
namespace {

struct TokenCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(ScriptTokens, QuotesCommentsAndEscapes) {
    const TokenCase cases[] = {
        {"click \"Button CenterOk\"", {"click", "Button CenterOk"}},
        {"  wait 0.5   # half a second", {"wait", "0.5"}},
        {"# only a comment", {}},
        {"expect-text \"m_Label\" \"a \\\"quoted\\\" #1\\nline\"", {"expect-text", "m_Label", "a \"quoted\" #1\nline"}},
        {"type \"\"", {"type", ""}},
        {"key escape\r", {"key", "escape"}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh for each case, so no result can carry over from the line before.
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(ScriptRunner::Tokenize(c.line, words, error)) << error;
        EXPECT_EQ(words, c.words);
    }
    std::vector<std::string> words;
    std::string error;
    // A quote left open fails the whole line, and the error must say something.
    EXPECT_FALSE(ScriptRunner::Tokenize("click \"unclosed", words, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace casino::testing
