/*
 * Decodes a form body and checks its fields in two stages. Form::Parse splits the body into pairs,
 * undoes the percent encoding and checks the keys, but leaves the contents of the values
 * unchecked. A FieldReader then looks values up by key and applies the rules of the wanted kind,
 * keeping the first error for its caller. It holds a reference to the Form, which must outlive it.
 */
#include "server/form.h"

#include <charconv>

#include <fmt/core.h>

#include "server/settings.h"

namespace casino::server {

namespace {

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// Returns false on a broken escape, leaving decoded partly filled, so callers must not use it
// then. Decoded bytes can be anything, including NUL or invalid UTF-8.
bool Decode(std::string_view encoded, std::string& decoded) {
    decoded.clear();
    decoded.reserve(encoded.size());
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        const char c = encoded[index];
        if (c == '+') {
            decoded.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1
            // = 65, the letter A.
            if (index + 2 >= encoded.size()) {
                return false;
            }
            const int high = HexValue(encoded[index + 1]);
            const int low = HexValue(encoded[index + 2]);
            if (high < 0 || low < 0) {
                return false;
            }
            decoded.push_back(static_cast<char>(high * 16 + low));
            index += 2;
        } else {
            decoded.push_back(c);
        }
    }
    return true;
}

// Counts code points of text that is already known to be valid UTF-8, and tells whether
// any of them is a control character (C0, DEL or C1).
struct TextFacts {
    std::size_t codePoints = 0;
    bool hasControl = false;
};

TextFacts Inspect(std::string_view text) {
    TextFacts facts;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        // Continuation bytes have the form 10xxxxxx and are skipped, so C3 A9 counts as one code
        // point.
        if ((byte & 0xC0U) != 0x80U) {
            ++facts.codePoints;
        }
        if (byte < 0x20U || byte == 0x7FU) {
            facts.hasControl = true;
        }
        // U+0080 to U+009F are encoded as C2 80 to C2 9F.
        if (byte == 0xC2U && index + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[index + 1]);
            if (next >= 0x80U && next <= 0x9FU) {
                facts.hasControl = true;
            }
        }
    }
    return facts;
}

} // namespace

std::optional<Form> Form::Parse(std::string_view body, std::string& error) {
    Form form;
    std::string key;
    std::string value;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        // Without an ampersand, end is npos and substr takes the rest of the body.
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped and do not count towards kMaxFields.
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::string_view rawKey = pair.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        // The key is checked before the value because later messages quote it; a bad key gets a
        // message that does not repeat it. A pair without an equals sign is a key with an empty
        // value.
        if (!Decode(rawKey, key) || key.empty() || !IsValidUtf8(key) || Inspect(key).hasControl) {
            error = "the form body is malformed";
            return std::nullopt;
        }
        if (!Decode(rawValue, value)) {
            error = fmt::format("{} is not valid form encoding", key);
            return std::nullopt;
        }
        // Repeated keys count too: 64 pairs fit and the 65th fails the whole form.
        if (form.m_fields.size() == kMaxFields) {
            error = fmt::format("the form has more than {} fields", kMaxFields);
            return std::nullopt;
        }
        form.m_fields.emplace_back(key, value);
    }
    return form;
}

// The pointer leads into the form's own storage and is valid only while the form lives. Scanning
// from the front is what makes the first of several equal keys count.
const std::string* Form::Find(std::string_view key) const {
    for (const auto& [name, value] : m_fields) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t index = 0;
    while (index < size) {
        const unsigned lead = bytes[index];
        if (lead < 0x80U) {
            ++index;
            continue;
        }
        std::size_t length = 0;
        // These bounds apply to the second byte alone, where the special cases of some lead bytes
        // show; later bytes need only be continuation bytes. E2 82 AC passes with length 3, while
        // E0 80 80 fails because 80 is below A0.
        unsigned low = 0x80U;
        unsigned high = 0xBFU;
        if (lead >= 0xC2U && lead <= 0xDFU) {
            length = 2;
        } else if (lead >= 0xE0U && lead <= 0xEFU) {
            length = 3;
            if (lead == 0xE0U) {
                low = 0xA0U; // no overlong forms
            } else if (lead == 0xEDU) {
                high = 0x9FU; // no surrogates
            }
        } else if (lead >= 0xF0U && lead <= 0xF4U) {
            length = 4;
            if (lead == 0xF0U) {
                low = 0x90U;
            } else if (lead == 0xF4U) {
                high = 0x8FU; // nothing above U+10FFFF
            }
        } else {
            // A continuation byte without a lead, C0, C1, or anything from F5 up.
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end of a truncated
        // sequence.
        if (index + length > size) {
            return false;
        }
        if (bytes[index + 1] < low || bytes[index + 1] > high) {
            return false;
        }
        for (std::size_t next = 2; next < length; ++next) {
            if ((bytes[index + next] & 0xC0U) != 0x80U) {
                return false;
            }
        }
        index += length;
    }
    return true;
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    const std::size_t digitsStart = (!text.empty() && text.front() == '-') ? 1 : 0;
    const std::size_t digits = text.size() - digitsStart;
    // A lone minus sign has no digits. Leading zeros count as digits, so "007" gives 7 but twenty
    // zeros are refused.
    if (digits == 0 || digits > 19) {
        return std::nullopt;
    }
    for (std::size_t index = digitsStart; index < text.size(); ++index) {
        if (text[index] < '0' || text[index] > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Nineteen digits can still overflow: 9999999999999999999 passes the length check and is
    // caught here by status.
    if (status != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The message must not be empty, since Ok() takes an empty one to mean success.
void FieldReader::Fail(std::string message) {
    if (m_error.empty()) {
        m_error = std::move(message);
    }
}

// Null means that the field is missing or that an earlier read failed; in the second case the
// first error stands. A field that is present but empty gives a pointer to an empty string.
const std::string* FieldReader::Require(std::string_view key) {
    if (!Ok()) {
        return nullptr;
    }
    const std::string* value = m_form.Find(key);
    if (value == nullptr) {
        Fail(fmt::format("{} is missing", key));
    }
    return value;
}

std::string FieldReader::Device(std::string_view key) {
    const std::string* value = Require(key);
    if (value == nullptr) {
        return {};
    }
    // The size is in bytes, which equals characters here because the loop below lets only ASCII
    // through.
    if (value->empty() || value->size() > 128) {
        Fail(fmt::format("{} must be 1 to 128 characters", key));
        return {};
    }
    for (const char c : *value) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            Fail(fmt::format("{} may only hold letters, digits, '.', '_' and '-'", key));
            return {};
        }
    }
    return *value;
}

std::string FieldReader::Name(std::string_view key) {
    const std::string* value = Require(key);
    if (value == nullptr) {
        return {};
    }
    // This check has to come before Inspect, which relies on valid UTF-8 for its count.
    if (!IsValidUtf8(*value)) {
        Fail(fmt::format("{} is not valid UTF-8", key));
        return {};
    }
    const TextFacts facts = Inspect(*value);
    if (facts.hasControl) {
        Fail(fmt::format("{} holds control characters", key));
        return {};
    }
    // Code points are counted, not bytes: 32 letters of two bytes each fit.
    if (facts.codePoints > 32) {
        Fail(fmt::format("{} is longer than 32 characters", key));
        return {};
    }
    return *value;
}

std::string FieldReader::Text(std::string_view key) {
    const std::string* value = Require(key);
    if (value == nullptr) {
        return {};
    }
    if (!IsValidUtf8(*value)) {
        Fail(fmt::format("{} is not valid UTF-8", key));
        return {};
    }
    const TextFacts facts = Inspect(*value);
    if (facts.hasControl) {
        Fail(fmt::format("{} holds control characters", key));
        return {};
    }
    if (facts.codePoints == 0 || facts.codePoints > 64) {
        Fail(fmt::format("{} must be 1 to 64 characters", key));
        return {};
    }
    return *value;
}

// Both bounds are inclusive. A failure returns 0, which may also be a valid value, so only Ok()
// tells them apart.
std::int64_t FieldReader::Integer(std::string_view key, std::int64_t low, std::int64_t high) {
    const std::string* value = Require(key);
    if (value == nullptr) {
        return 0;
    }
    const std::optional<std::int64_t> number = ParseDecimal(*value);
    if (!number) {
        Fail(fmt::format("{} is not a 64-bit decimal integer", key));
        return 0;
    }
    if (*number < low || *number > high) {
        Fail(fmt::format("{} must be between {} and {}", key, low, high));
        return 0;
    }
    return *number;
}

// The range is symmetric, so zero and negative amounts pass; a handler that needs a narrower range
// must use Integer or check for itself.
std::int64_t FieldReader::Money(std::string_view key) { return Integer(key, -kMaxMoney, kMaxMoney); }

} // namespace casino::server
