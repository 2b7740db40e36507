#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casino::server {

// A decoded application/x-www-form-urlencoded body. When a field appears more than once,
// the first one counts.
class Form {
public:
    static constexpr std::size_t kMaxFields = 64;

    // Decodes the body. On failure returns nothing and sets error to a message that names
    // the offending field where it can.
    static std::optional<Form> Parse(std::string_view body, std::string& error);

    const std::string* Find(std::string_view key) const;
    std::size_t Size() const { return m_fields.size(); }

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Reads and checks the fields of one request. The first failure is kept and every read
// after it returns an empty value, so a handler reads all its fields and then asks Ok().
class FieldReader {
public:
    explicit FieldReader(const Form& form) : m_form(form) {}

    // 1 to 128 characters of [A-Za-z0-9._-].
    std::string Device(std::string_view key);
    // Up to 32 characters of valid UTF-8 without control characters; empty is allowed.
    std::string Name(std::string_view key);
    // 1 to 64 characters of valid UTF-8 without control characters.
    std::string Text(std::string_view key);
    // A decimal 64-bit integer within the money range.
    std::int64_t Money(std::string_view key);
    // A decimal integer within [low, high].
    std::int64_t Integer(std::string_view key, std::int64_t low, std::int64_t high);

    bool Has(std::string_view key) const { return m_form.Find(key) != nullptr; }
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    const std::string* Require(std::string_view key);
    void Fail(std::string message);

    const Form& m_form;
    std::string m_error;
};

// Parses a decimal 64-bit integer: an optional minus sign and 1 to 19 digits, nothing else.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

} // namespace casino::server
