/*
 * Turns reply text into a JSON tree and reads single members out of it. The readers first bring a
 * member to text, so that a quoted "42" and a bare 42 take one path, and the integer readers then
 * pass that text through one strict decimal parser. Bad text and missing members come back as
 * empty results, except in the 32-bit reader, which gives 0 for them.
 */
#include "platform/services/json_reader.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace casino::json {

namespace {

bool IsBlank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// The member's value as text, when it is a string or a number.
std::optional<std::string> MemberText(const nlohmann::json& object, std::string_view member) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(member);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    // A number goes back to its JSON text, so 7 gives "7" but 7.0 gives "7.0", which the decimal
    // parser then refuses.
    if (found->is_number()) {
        return found->dump();
    }
    return std::nullopt;
}

} // namespace

std::optional<nlohmann::json> Parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return std::nullopt;
    }
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars takes a minus sign but no plus, so the plus is dropped here. "+-5" has to be
    // refused by hand, or it would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be used up: "12a" stops at the letter and gives nothing, as does a value
    // beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::int32_t ReadInt(const nlohmann::json& object, std::string_view member) {
    const auto text = MemberText(object, member);
    if (!text) {
        return 0;
    }
    const auto value = ParseDecimal(*text);
    // The range is checked on the 64-bit value before narrowing, so 2147483648 gives 0 and not a
    // negative number.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ReadLong(const nlohmann::json& object, std::string_view member) {
    const auto text = MemberText(object, member);
    if (!text) {
        return std::nullopt;
    }
    return ParseDecimal(*text);
}

std::optional<std::string> ReadText(const nlohmann::json& object, std::string_view member) {
    return MemberText(object, member);
}

} // namespace casino::json
