/*
 * Checks how a JSON member is read as an int, a long and a text, and how text that does not parse
 * is refused. One table drives the three readers over the same parsed reply, so a row shows where
 * they differ: "2147483648" fits the long but makes the int reader give 0.
 */
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/json_reader.h"

namespace casino {
namespace {

struct MemberCase {
    const char* m_reply;
    // Zero stands both for a real 0 and for a value that is missing, malformed or out of range;
    // only the optional columns tell the rows "0" and "12abc" apart.
    std::int32_t m_int;
    std::optional<std::int64_t> m_long;
    std::optional<std::string> m_text;
};

// Each reply holds (or lacks) the member "v"; the three readers must agree with the row.
const MemberCase kCases[] = {
    {R"({"v":"42"})", 42, 42, "42"},
    {R"({"v":42})", 42, 42, "42"},
    {R"({"v":"-7"})", -7, -7, "-7"},
    {R"({"v":"+7"})", 7, 7, "+7"},
    {R"({"v":" 12 "})", 12, 12, " 12 "},
    {R"({"v":"0"})", 0, 0, "0"},
    {R"({"v":"2147483647"})", 2147483647, 2147483647, "2147483647"},
    {R"({"v":"2147483648"})", 0, 2147483648LL, "2147483648"},
    {R"({"v":-2147483648})", std::numeric_limits<std::int32_t>::min(), -2147483648LL, "-2147483648"},
    {R"({"v":"9223372036854775807"})", 0, std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    {R"({"v":"9223372036854775808"})", 0, std::nullopt, "9223372036854775808"},
    {R"({"v":18446744073709551615})", 0, std::nullopt, "18446744073709551615"},
    {R"({"v":"12abc"})", 0, std::nullopt, "12abc"},
    {R"({"v":"1.5"})", 0, std::nullopt, "1.5"},
    {R"({"v":1.5})", 0, std::nullopt, "1.5"},
    {R"({"v":"0x10"})", 0, std::nullopt, "0x10"},
    {R"({"v":"+-3"})", 0, std::nullopt, "+-3"},
    {R"({"v":""})", 0, std::nullopt, ""},
    {R"({"v":"PLAYER"})", 0, std::nullopt, "PLAYER"},
    {R"({"v":null})", 0, std::nullopt, std::nullopt},
    {R"({"v":true})", 0, std::nullopt, std::nullopt},
    {R"({"v":[1]})", 0, std::nullopt, std::nullopt},
    {R"({"v":{"w":1}})", 0, std::nullopt, std::nullopt},
    {R"({"other":"1"})", 0, std::nullopt, std::nullopt},
    {R"(["v"])", 0, std::nullopt, std::nullopt},
    {R"("v")", 0, std::nullopt, std::nullopt},
};

TEST(JsonReader, MembersReadAsStringsOrNumbers) {
    for (const auto& one : kCases) {
        SCOPED_TRACE(one.m_reply);
        const auto reply = json::Parse(one.m_reply);
        // The dereferences below need a parsed value. A failure here ends the whole test, so later
        // rows are not tried.
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(json::ReadInt(*reply, "v"), one.m_int);
        EXPECT_EQ(json::ReadLong(*reply, "v"), one.m_long);
        EXPECT_EQ(json::ReadText(*reply, "v"), one.m_text);
    }
}

TEST(JsonReader, TextThatIsNotJsonIsRefusedWithAMessage) {
    for (const char* text : {"", "{", "Error : <html>", R"({"a":1,})", "\xFF\xFE"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(json::Parse(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonReader, UnicodeTextSurvives) {
    // In the raw string the escapes reach the parser as written. The surrogate pair d83c dccf must
    // join into one code point, U+1F0CF, which is F0 9F 83 8F in UTF-8.
    const auto reply = json::Parse(R"({"name":"Zo\u00eb \ud83c\udccf"})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(json::ReadText(*reply, "name"), std::optional<std::string>("Zo\xC3\xAB \xF0\x9F\x83\x8F"));
}

} // namespace
} // namespace casino
