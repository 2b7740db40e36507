#include "state/balance_codec.h"

#include <array>
#include <algorithm>

#include <openssl/evp.h>

namespace casino {

namespace {

constexpr std::size_t kBalanceBytes = 8;

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// OpenSSL's block decoder reads "=" anywhere as a zero and so accepts texts that no
// encoder produces; the shape is checked here first. Returns the number of padding
// characters, or nothing when the text is not padded Base64.
std::optional<std::size_t> PaddingOf(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Letter(text[i])) {
            return std::nullopt;
        }
    }
    return padding;
}

} // namespace

std::string EncodeBalance(std::int64_t cents) {
    auto bits = static_cast<std::uint64_t>(cents);
    std::array<unsigned char, kBalanceBytes> bytes{};
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(bits & 0xFFU);
        bits >>= 8U;
    }
    // 8 bytes become 12 characters plus the terminating zero the encoder writes.
    std::array<unsigned char, 13> encoded{};
    const int length = EVP_EncodeBlock(encoded.data(), bytes.data(), static_cast<int>(bytes.size()));
    return {reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length)};
}

std::optional<std::int64_t> DecodeBalance(std::string_view text) {
    text = Trimmed(text);
    const std::optional<std::size_t> padding = PaddingOf(text);
    if (!padding) {
        return std::nullopt;
    }
    // The balance lies in the first three groups of four characters; anything after
    // them is checked above but need not be decoded.
    constexpr std::size_t kLeadingCharacters = 12;
    const std::size_t decodedCharacters = std::min(text.size(), kLeadingCharacters);
    const std::size_t decodedPadding = decodedCharacters == text.size() ? *padding : 0;
    std::array<unsigned char, kLeadingCharacters / 4 * 3> decoded{};
    const int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(decodedCharacters));
    if (length < 0 || static_cast<std::size_t>(length) < decodedPadding + kBalanceBytes) {
        return std::nullopt;
    }
    std::uint64_t bits = 0;
    for (std::size_t i = kBalanceBytes; i-- > 0;) {
        bits = (bits << 8U) | decoded[i];
    }
    return static_cast<std::int64_t>(bits);
}

} // namespace casino
