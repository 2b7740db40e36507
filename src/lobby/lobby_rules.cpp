/*
 * Pure functions over two constant tables and their arguments; no state is kept between calls, so
 * they can be called in any order. Button names are matched by writing out each table row's
 * number, and skin numbers are first turned into a season, whose value picks the row of the look
 * table. The notice decision compares the two version texts before it looks at a switch. A
 * nickname check gives a verdict, which a second function turns into words. Input that fits no
 * case gives an empty optional, a default or a refusal.
 */
#include "lobby/lobby_rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/services/http_client.h"
#include "platform/utf8_text.h"

namespace casino {

namespace {

// The button names do not follow the mode order; this table is the mapping.
constexpr std::array<std::pair<int, PokerMode>, 16> kPokerButtons{{
    {1, PokerMode::JACKS_OR_BETTER_MODE},
    {2, PokerMode::DEUCES_WILD_MODE},
    {3, PokerMode::JOKERS_WILD_MODE},
    {4, PokerMode::ALL_AMERICAN_MODE},
    {5, PokerMode::WHITE_HOT_ACES_MODE},
    {6, PokerMode::ACES_AND_FACES_MODE},
    {11, PokerMode::DOUBLE_DEUCES_WILD_MODE},
    {15, PokerMode::TRIPLE_DEUCES_WILD_MODE},
    {10, PokerMode::BONUS_DEUCES_WILD_MODE},
    {12, PokerMode::DOUBLE_BONUS_DEUCES_WILD_MODE},
    {14, PokerMode::SUPER_BONUS_DEUCES_WILD_MODE},
    {8, PokerMode::BONUS_POKER_DELUXE_MODE},
    {7, PokerMode::BONUS_POKER_MODE},
    {9, PokerMode::DOUBLE_BONUS_POKER_MODE},
    {13, PokerMode::DOUBLE_DOUBLE_BONUS_POKER_MODE},
    {16, PokerMode::TRIPLE_DOUBLE_BONUS_MODE},
}};

} // namespace

// Writes out the name of each row's mode and compares whole texts, so "Button (8)" matches but
// "Button (08)" does not. Both directions read the same table, so adding a row serves both.
std::optional<PokerMode> PokerModeForButton(std::string_view buttonName) {
    for (const auto& [number, mode] : kPokerButtons) {
        if (buttonName == PokerButtonName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

// The first row holding the mode wins, so a mode should stand in the table once. A mode without a
// row, such as NONE_MODE, gives an empty string.
std::string PokerButtonName(PokerMode mode) {
    for (const auto& [number, buttonMode] : kPokerButtons) {
        if (buttonMode == mode) {
            return fmt::format("Button ({})", number);
        }
    }
    return {};
}

namespace {

// One row per season, in the order of `Season`.
constexpr std::array<SeasonLook, 4> kSeasonLooks{{
    {Season::Halloween, true, false, BonusButton::FreeBonus, BonusPanel::FortuneWheel},
    {Season::Plain, false, false, BonusButton::FreeBonus, BonusPanel::FortuneWheel},
    {Season::Christmas, false, true, BonusButton::FreeBonus, BonusPanel::GiftBox},
    {Season::Soccer, false, false, BonusButton::ShootOut, BonusPanel::ShootOut},
}};

} // namespace

const SeasonLook& SeasonLookOf(int skin) {
    Season season = Season::Plain;
    switch (skin) {
    case 0:
        season = Season::Halloween;
        break;
    case 2:
        season = Season::Christmas;
        break;
    case 3:
        season = Season::Soccer;
        break;
    default:
        break;
    }
    // The season's value is the row index, not the skin: skin 7 falls to Plain, which is row 1.
    // The reference points into a static table, so callers may keep it.
    const SeasonLook& look = kSeasonLooks.at(static_cast<std::size_t>(season));
    return look;
}

Season SeasonOfSkin(int skin) { return SeasonLookOf(skin).m_season; }

BonusPanel BonusPanelOfSkin(int skin) { return SeasonLookOf(skin).m_bonusPanel; }

std::optional<std::int32_t> ParseVersion(std::string_view text) {
    std::string_view digits = text;
    // std::from_chars reads a leading minus but refuses a plus, so the plus is taken off here.
    // Without the second test "+-5" would then be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Stopping before the end refuses "12a"; a number too large for 32 bits, such as "3000000000",
    // comes back as an error.
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

VersionOrder CompareVersions(std::string_view serverVersion, std::string_view clientVersion) {
    if (serverVersion == clientVersion) {
        return VersionOrder::Same;
    }
    const auto server = ParseVersion(serverVersion);
    const auto client = ParseVersion(clientVersion);
    // Same, not SameNumber: an unreadable version offers no update, yet DecideNotice still goes on
    // to its other switches.
    if (!server || !client) {
        return VersionOrder::Same;
    }
    if (*server == *client) {
        return VersionOrder::SameNumber;
    }
    return *server > *client ? VersionOrder::ServerNewer : VersionOrder::ServerOlder;
}

NoticeDecision DecideNotice(const NoticeSwitches& switches) {
    switch (CompareVersions(switches.m_serverVersion, switches.m_clientVersion)) {
    case VersionOrder::ServerNewer:
        return {NoticeKind::Update, ReviewOffer::Hidden};
    case VersionOrder::ServerOlder:
    case VersionOrder::SameNumber:
        return {};
    case VersionOrder::Same:
        break;
    }
    // The order of the tests is the priority: with both m_notice and m_bonus set, only the notice
    // is shown. The review offer is reached only when none of them applies.
    if (switches.m_notice != 0) {
        return {NoticeKind::Notice, ReviewOffer::Hidden};
    }
    if (switches.m_bonus != 0) {
        return {NoticeKind::Bonus, ReviewOffer::Hidden};
    }
    if (switches.m_moreGames == 1 || switches.m_moreGames == 2) {
        return {NoticeKind::MoreGames, ReviewOffer::Hidden};
    }
    return {std::nullopt, switches.m_review == 1 ? ReviewOffer::Shown : ReviewOffer::Hidden};
}

std::optional<std::string_view> NoticeCaption(int kind) {
    switch (kind) {
    case 0:
        return "UPDATE";
    case 1:
        return "Okay";
    case 2:
        return "GET NOW";
    case 3:
        return "GO";
    default:
        return std::nullopt;
    }
}

int NoticePictureNumber(int kind) { return kind >= 0 && kind <= 3 ? kind + 1 : 1; }

NicknameVerdict CheckNickname(std::string_view text) {
    if (text.empty()) {
        return NicknameVerdict::Empty;
    }
    std::size_t characters = 0;
    bool unusable = false;
    bool onlySpaces = true;
    // The loop has no step of its own; DecodeUtf8 moves `at` past the character it reads.
    for (std::size_t at = 0; at < text.size();) {
        const auto character = DecodeUtf8(text, at);
        if (!character) {
            return NicknameVerdict::Unusable;
        }
        ++characters;
        // Only remembered here, so the whole length is counted first: 25 characters with a tab
        // among them are TooLong, not Unusable. Bytes that do not decode end the check at once.
        unusable = unusable || IsControlCharacter(*character);
        // A name of spaces shows as nothing in the lobby.
        onlySpaces = onlySpaces && (*character == U' ' || *character == 0xA0 || *character == 0x3000);
    }
    if (onlySpaces) {
        return NicknameVerdict::Empty;
    }
    if (characters > NICKNAME_MAX_CHARACTERS) {
        return NicknameVerdict::TooLong;
    }
    return unusable ? NicknameVerdict::Unusable : NicknameVerdict::Accepted;
}

std::string_view NicknameRefusalText(NicknameVerdict verdict) {
    switch (verdict) {
    case NicknameVerdict::Empty:
        return "Nickname is empty. Please input again.";
    case NicknameVerdict::TooLong:
        return "Nickname exceeds 20 characters. Please input again.";
    case NicknameVerdict::Unusable:
        return "Nickname has characters that can't be used. Please input again.";
    case NicknameVerdict::Accepted:
        break;
    }
    return {};
}

std::string MyEscapeURL(std::string_view url) {
    const std::string encoded = PercentEncode(url);
    std::string result;
    result.reserve(encoded.size());
    for (const char c : encoded) {
        if (c == '+') {
            result += "%20";
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace casino
