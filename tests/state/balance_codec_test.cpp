/*
 * Checks the text form in which a balance is stored: the eight bytes of a signed 64-bit number,
 * lowest byte first, written as Base64. Fixed texts pin the format itself, and a round trip over
 * extreme values shows that nothing is lost. The remaining cases draw the line between texts that
 * are still read and those refused.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "state/balance_codec.h"

namespace casino {
namespace {

TEST(BalanceCodec, KnownStoredTexts) {
    EXPECT_EQ(EncodeBalance(0), "AAAAAAAAAAA=");
    // 100000 is 0x0186A0, stored as A0 86 01 and five zero bytes; the first three bytes give
    // "oIYB".
    EXPECT_EQ(EncodeBalance(100000), "oIYBAAAAAAA=");
    EXPECT_EQ(EncodeBalance(-1), "//////////8=");
    EXPECT_EQ(DecodeBalance("AAAAAAAAAAA="), 0);
    EXPECT_EQ(DecodeBalance("oIYBAAAAAAA="), 100000);
    EXPECT_EQ(DecodeBalance("//////////8="), -1);
}

TEST(BalanceCodec, EveryBalanceSurvivesTheRoundTrip) {
    // The values around bits 31 and 32 catch a cut to 32 bits, and 0x0102030405060708 catches
    // swapped bytes.
    const std::int64_t balances[] = {0,
                                     1,
                                     -1,
                                     99,
                                     std::int64_t{1} << 31,
                                     (std::int64_t{1} << 31) + 1,
                                     std::int64_t{1} << 32,
                                     0x0102030405060708,
                                     -123456789012345,
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t balance : balances) {
        const std::string text = EncodeBalance(balance);
        EXPECT_EQ(text.size(), 12U) << balance;
        EXPECT_EQ(text.back(), '=') << balance;
        EXPECT_EQ(DecodeBalance(text), balance) << text;
    }
}

TEST(BalanceCodec, ReadsTheFirstEightBytesOfALongerText) {
    // Twelve bytes: 100000 in the first eight, then four more.
    EXPECT_EQ(DecodeBalance("oIYBAAAAAAD/////"), 100000);
    // Whitespace around the text is ignored, but inside it is refused.
    EXPECT_EQ(DecodeBalance("  oIYBAAAAAAA=\n"), 100000);
}

TEST(BalanceCodec, RefusesTextsThatAreNotABalance) {
    const char* const unreadable[] = {
        "",              // nothing
        "AAAAAAA=",      // six bytes
        "AAAAAAAAAA==",  // seven bytes
        "AAAAAAAAAAA",   // not padded to four
        "AA=AAAAAAAAA",  // padding inside
        "AAAAAAAA====",  // too much padding
        "oIYB AAAAAAA=", // a space inside
        "oIYBAAAAAA*=",  // not a Base64 letter
        "12345",         // a number someone typed
        "oIYBAAAAAAA=AAAA", // padding before more groups
    };
    for (const char* text : unreadable) {
        // A refusal is an empty optional, which cannot be confused with a stored balance of 0.
        EXPECT_FALSE(DecodeBalance(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
} // namespace casino
