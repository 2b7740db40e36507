#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace casino {

// The stored form of the balance: the 8 bytes of the two's-complement value, least
// significant first, as standard Base64 with padding (always 12 characters, one "=").
// 0 is "AAAAAAAAAAA=" and 100000 is "oIYBAAAAAAA=".
std::string EncodeBalance(std::int64_t cents);

// Reads a balance back from its stored form. Only the first 8 decoded bytes count, so a
// longer text still yields its leading value. Returns nothing when the text is not
// standard padded Base64 (surrounding whitespace is tolerated) or decodes to fewer
// than 8 bytes.
std::optional<std::int64_t> DecodeBalance(std::string_view text);

} // namespace casino
