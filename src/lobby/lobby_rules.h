#pragma once

// The lobby's decisions that need no scene: which variant a game button selects, where
// a game index leads, how the season skin dresses the lobby, which web notice the
// server's settings call for, the free-bonus countdown step and the nickname check.
// The controller (lobby_mgr.h) applies them to its objects.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "poker/rules/poker_mode.h"

namespace casino {

// ---- Game buttons and indices ---------------------------------------------------------

// The variant a video poker button selects by its object name ("Button (8)" is bonus
// poker deluxe); nothing for any other name, which keeps the current variant.
std::optional<PokerMode> PokerModeForButton(std::string_view buttonName);
// The object name of the button of a variant (the inverse of the table above).
std::string PokerButtonName(PokerMode mode);

// Every entry of the lobby goes through the gate with one of these.
enum GameIndex : int {
    GAME_VIDEO_POKER = 300,
    GAME_BLACKJACK = 301,
    GAME_ROULETTE = 302,
    GAME_SLIDE_PUZZLE = 400,
    GAME_MEMORY_TILES = 401,
    GAME_SHOOTING_GALLERY = 402,
    GAME_JUMP_RUNNER = 403,
    SERVICE_RATE = 1001,
    SERVICE_CHANGE_NAME = 1002,
    SERVICE_INSERT_CASH = 1003,
    SERVICE_MORE_GAMES = 1004,
    SERVICE_MORE_GAMES_OTHER = 1005,
    SERVICE_FREE_BONUS = 1106,
    SERVICE_BANK = 1107,
    SERVICE_RANK = 1109,
    SERVICE_RICH = 1110,
    SERVICE_ZOO = 1111,
};

// ---- Season skins ---------------------------------------------------------------------

enum class Season { Halloween, Plain, Christmas, Soccer };
enum class BonusPanel { FortuneWheel, GiftBox, ShootOut };

// The lobby's free-bonus button: the wheel's (also the gift box's) or the shoot-out's.
enum class BonusButton { FreeBonus, ShootOut };

// How a season dresses the lobby: its decorations, the free-bonus button shown (whose
// text carries the countdown) and the panel that button opens.
struct SeasonLook {
    Season m_season;
    bool m_halloweenDecorations;
    bool m_christmasDecorations;
    BonusButton m_bonusButton;
    BonusPanel m_bonusPanel;
};

// `SKIN_1` 0 is Halloween, 2 Christmas, 3 soccer; every other value is the plain lobby.
const SeasonLook& SeasonLookOf(int skin);
Season SeasonOfSkin(int skin);
// The panel the free-bonus button opens in a skin.
BonusPanel BonusPanelOfSkin(int skin);

// ---- Versions and web notices ---------------------------------------------------------

enum class NoticeKind : int { Update = 0, Notice = 1, Bonus = 2, MoreGames = 3 };

// SameNumber: the texts differ but read as the same number ("01000" and "1000"), which
// is no newer version and so, like an older one, shows nothing.
enum class VersionOrder { Same, ServerNewer, ServerOlder, SameNumber };

// A version text read as a decimal 32-bit integer (an optional sign, then digits only);
// nothing for any other text.
std::optional<std::int32_t> ParseVersion(std::string_view text);
// Equal texts are the same version. Texts that differ are compared as numbers; a text
// that is not a decimal integer counts as equal to the other, so it raises no notice.
VersionOrder CompareVersions(std::string_view serverVersion, std::string_view clientVersion);

// The server's switches that decide what the lobby shows when its settings arrive.
struct NoticeSwitches {
    std::string_view m_serverVersion;
    std::string_view m_clientVersion;
    int m_notice = 0;
    int m_bonus = 0;
    int m_moreGames = 0;
    int m_review = 0;
};

enum class ReviewOffer { Hidden, Shown };

// What the settings' arrival shows: at most one notice, or else possibly the review
// offer. Without a notice the busy overlay is hidden at once; a notice hides it once
// its picture has arrived.
struct NoticeDecision {
    std::optional<NoticeKind> m_notice;
    ReviewOffer m_review = ReviewOffer::Hidden;
};
NoticeDecision DecideNotice(const NoticeSwitches& switches);

// The caption of a notice's button ("UPDATE", "Okay", "GET NOW", "GO"); nothing for a
// kind outside 0 to 3, which leaves the caption as it was.
std::optional<std::string_view> NoticeCaption(int kind);
// The picture of a notice kind, 1 to 4 (kind 0 to 3); any other kind uses the first.
int NoticePictureNumber(int kind);

// ---- Nickname -------------------------------------------------------------------------

// The limit counts characters as the player sees them (Unicode code points), so an
// accented letter or an emoji is one.
inline constexpr std::size_t NICKNAME_MAX_CHARACTERS = 20;
// What the entry keeps: more than a name may have, so that a name too long is refused
// with a word rather than cut without one.
inline constexpr std::size_t NICKNAME_ENTRY_LIMIT = 64;

enum class NicknameVerdict { Accepted, Empty, TooLong, Unusable };

// Empty (or only spaces), longer than 20 characters, or holding control characters or
// bytes that are not UTF-8: refused. An accepted text is kept as typed, not trimmed.
NicknameVerdict CheckNickname(std::string_view text);
// The notice for a refusal; empty for an accepted name.
std::string_view NicknameRefusalText(NicknameVerdict verdict);

// ---- Mail draft -----------------------------------------------------------------------

// Percent-encodes text as a form field would be, then writes every "+" as "%20".
std::string MyEscapeURL(std::string_view url);

} // namespace casino
