/*
 * Decodes UTF-8 strictly, one sequence at a time, and builds on that to reduce arbitrary bytes to
 * text for a single line. The decoder moves the caller's position only on success, so the caller
 * decides how to step over bad input.
 */
#include "platform/utf8_text.h"

#include <array>

namespace casino {

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80U) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        value = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        value = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        value = lead & 0x07U;
    } else {
        return std::nullopt;
    }
    // Tested before the loop reads ahead, so a sequence cut off by the end of the text is refused.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0U) != 0x80U) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        value = (value << 6U) | (next & 0x3FU);
    }
    // Indexed by length, the least value that needs that many bytes. C0 AF decodes to 0x2F, below
    // 0x80, and is refused as overlong.
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[static_cast<std::size_t>(length)] || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

bool IsControlCharacter(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F) || character == 0x2028 ||
           character == 0x2029;
}

std::string DisplayableLine(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size() && kept < maxCharacters;) {
        const std::size_t start = at;
        const auto character = DecodeUtf8(text, at);
        if (!character) {
            ++at; // a stray byte is skipped on its own, so what follows it still shows
            continue;
        }
        // Dropped controls do not count towards the limit, which is in code points, not bytes.
        if (!IsControlCharacter(*character)) {
            shown.append(text.substr(start, at - start));
            ++kept;
        }
    }
    return shown;
}

} // namespace casino
