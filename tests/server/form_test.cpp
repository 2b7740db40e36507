// Form decoding and field checks: the outside input every script goes through.

#include <gtest/gtest.h>

#include "server/form.h"

namespace casino::server {
namespace {

TEST(FormTest, DecodesPairsPlusAndPercentEscapes) {
    std::string error;
    // Besides plain pairs the body holds lower-case hex digits, a field without "=", an empty pair
    // between two "&" and a field with an empty value. None of these is an error.
    const std::optional<Form> form = Form::Parse("a=1&b=x+y&c=%41%c3%a9&flag&&d=", error);
    ASSERT_TRUE(form) << error;
    EXPECT_EQ(*form->Find("a"), "1");
    EXPECT_EQ(*form->Find("b"), "x y");
    EXPECT_EQ(*form->Find("c"), "A\xC3\xA9");
    EXPECT_EQ(*form->Find("flag"), "");
    EXPECT_EQ(*form->Find("d"), "");
    // An absent field gives a null pointer, a present but empty one a pointer to an empty string,
    // so callers can tell the two apart.
    EXPECT_EQ(form->Find("e"), nullptr);
}

TEST(FormTest, TheFirstOfDuplicateFieldsCounts) {
    std::string error;
    const std::optional<Form> form = Form::Parse("name=first&name=second", error);
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->Find("name"), "first");
}

// A broken escape in a value is reported under the field's name. Where the name itself is empty,
// cannot be decoded or holds a zero byte, the message says "malformed" instead.
TEST(FormTest, RefusesBrokenEscapesNamingTheField) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"user_name=%4", "user_name"},
        {"user_name=%", "user_name"},
        {"user_name=%G1", "user_name"},
        {"=value", "malformed"},
        {"%ZZ=1", "malformed"},
        {"a%00b=1", "malformed"},
    };
    for (const auto& bad : cases) {
        std::string error;
        EXPECT_FALSE(Form::Parse(bad.body, error)) << bad.body;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.body << ": " << error;
    }
}

TEST(FormTest, LimitsTheNumberOfFields) {
    std::string body;
    // The <= builds kMaxFields + 1 fields, each with a name of its own, so the body is just one
    // field over the limit.
    for (std::size_t index = 0; index <= Form::kMaxFields; ++index) {
        body += "f" + std::to_string(index) + "=1&";
    }
    std::string error;
    EXPECT_FALSE(Form::Parse(body, error));
}

// The whole text has to be digits with at most one leading minus. Both ends of the 64-bit range
// are accepted, and one step past either end gives no value rather than a wrapped one. Leading
// zeros do not mean octal: "007" is 7.
TEST(DecimalTest, AcceptsExactly64BitDecimalIntegers) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0},
        {"-1", -1},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& sample : cases) {
        // Optionals are compared, so a refused text cannot pass for the number 0.
        EXPECT_EQ(ParseDecimal(sample.text), sample.value) << '"' << sample.text << '"';
    }
}

// The overlong samples C0 AF and E0 80 AF would both decode to "/", which has a one-byte form. ED
// A0 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
TEST(Utf8Test, KnowsWellFormedText) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"Zo\xC3\xAB", true},
        {"\xE7\x8E\x8B", true},
        {"\xF0\x9F\x8E\xB0", true},
        {"\xC3", false},             // cut short
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\x80", false},             // lone continuation
        {"\xFF", false},
    };
    for (const auto& sample : cases) {
        EXPECT_EQ(IsValidUtf8(sample.text), sample.valid) << sample.text;
    }
}

struct FieldCase {
    const char* value;
    bool accepted;
};

// Sends each value through Form::Parse as the field named "field", so the samples are written in
// their encoded form. Each one gets a new reader, because a reader keeps its first failure.
void CheckField(const char* kind, const std::vector<FieldCase>& cases,
                const std::function<void(FieldReader&)>& read) {
    for (const FieldCase& sample : cases) {
        std::string error;
        std::optional<Form> form = Form::Parse(std::string("field=") + sample.value, error);
        // Decoding has to succeed even for samples to be refused, so that the refusal comes from
        // the reader: "%C3" is a sound escape but not whole UTF-8.
        ASSERT_TRUE(form) << sample.value;
        FieldReader reader(*form);
        read(reader);
        EXPECT_EQ(reader.Ok(), sample.accepted) << kind << " \"" << sample.value << "\": " << reader.Error();
        if (!reader.Ok()) {
            EXPECT_NE(reader.Error().find("field"), std::string::npos);
        }
    }
}

TEST(FieldReaderTest, DeviceIdentifiers) {
    const std::string longest(128, 'x');
    const std::string tooLong(129, 'x');
    // 128 characters are the most accepted. The samples are judged after decoding: "a+b" arrives
    // with a space, "a%2Fb" with a slash and "a%00" with a zero byte.
    CheckField("device",
               {{"a", true},
                {"A9._-z", true},
                {longest.c_str(), true},
                {"", false},
                {tooLong.c_str(), false},
                {"a+b", false},
                {"a%2Fb", false},
                {"%C3%A9", false},
                {"a%00", false}},
               [](FieldReader& reader) { reader.Device("field"); });
}

TEST(FieldReaderTest, PlayerNames) {
    // 32 characters of two bytes each are 64 bytes: the limit counts characters.
    std::string longest;
    std::string tooLong;
    for (int index = 0; index < 32; ++index) {
        longest += "%C3%A9";
    }
    // One more letter makes 33 characters, the shortest name that is too long.
    tooLong = longest + "e";
    // An empty name is accepted, unlike an empty device. The refused ones hold control characters,
    // among them U+0085 written as C2 85, or a character cut short.
    CheckField("name",
               {{"", true},
                {"PLAYER", true},
                {longest.c_str(), true},
                {"O%27Brien+%22Bo%22", true},
                {tooLong.c_str(), false},
                {"a%01", false},
                {"a%0A", false},
                {"a%7F", false},
                {"a%C2%85", false},
                {"%C3", false}},
               [](FieldReader& reader) { reader.Name("field"); });
}

TEST(FieldReaderTest, TheFirstFailureIsKept) {
    std::string error;
    const std::optional<Form> form = Form::Parse("n=abc", error);
    FieldReader reader(*form);
    // The form has no device_uid and "abc" is no amount, so both reads fail. The second must not
    // overwrite the message of the first.
    reader.Device("device_uid");
    reader.Money("n");
    EXPECT_EQ(reader.Error(), "device_uid is missing");
}

TEST(FieldReaderTest, IntegersAreRangeChecked) {
    std::string error;
    const std::optional<Form> form = Form::Parse("low=-1&high=1000001&ok=3", error);
    // Each field gets a reader of its own, since a failure stays and would make the later checks
    // fail too.
    FieldReader low(*form);
    low.Integer("low", 0, 1'000'000);
    EXPECT_FALSE(low.Ok());
    FieldReader high(*form);
    high.Integer("high", 0, 1'000'000);
    EXPECT_FALSE(high.Ok());
    FieldReader ok(*form);
    EXPECT_EQ(ok.Integer("ok", 0, 1'000'000), 3);
    EXPECT_TRUE(ok.Ok());
}

} // namespace
} // namespace casino::server
