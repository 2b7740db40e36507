#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace casino::json {

// Parses a reply body. Returns nothing (and the parser's message in *error when given)
// when the text is not JSON. Never throws.
std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

// The readers below take the members of the game server's replies, which arrive as JSON
// strings or as JSON numbers. A value that is not an object has no members.

// An int field: the member's text read as a 32-bit decimal (an optional sign, digits,
// surrounding blanks allowed), or 0 when it is absent, of another kind, or out of range.
std::int32_t ReadInt(const nlohmann::json& object, std::string_view member);

// A long field: a 64-bit decimal integer, or nothing when absent or anything else. The
// caller treats nothing as an error of the reply.
std::optional<std::int64_t> ReadLong(const nlohmann::json& object, std::string_view member);

// A text field: the string itself (a number gives its JSON text), or nothing when
// absent, null, or of another kind.
std::optional<std::string> ReadText(const nlohmann::json& object, std::string_view member);

// Reads a decimal integer the way the readers above do; exposed for the form and reply
// parsers elsewhere.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

} // namespace casino::json
