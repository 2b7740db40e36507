#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace casino {

// Decodes one UTF-8 sequence at `at` and moves `at` past it; nothing, with `at`
// unchanged, for a malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

// The characters that move the pen instead of drawing: the C0 and C1 controls, DEL and
// the two Unicode line and paragraph separators.
bool IsControlCharacter(char32_t character);

// Text from outside made safe to draw on one line: control characters and bytes that
// are not UTF-8 are dropped, and at most `maxCharacters` characters are kept.
std::string DisplayableLine(std::string_view text, std::size_t maxCharacters);

} // namespace casino
