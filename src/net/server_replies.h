#pragma once

#include <cstdint>
#include <string_view>

#include "net/server_request.h"

namespace casino {

class CommonMgr;

// How handling a reply ended.
enum class ReplyOutcome {
    // Every field was applied and the reply's flag raised.
    Applied,
    // A whole-number field was missing or malformed: the fields before it stay applied,
    // the rest and the flag are not.
    Stopped,
    // The body was not a JSON array; nothing was applied.
    NotAnArray,
};

// The reply handlers of the game server protocol. Each reads the reply body, writes its
// values into the player state store in the protocol's order and raises the store's
// one-shot flag last. They never throw: whatever the server sends leaves the store in a
// consistent state and the reason in the log.
namespace server_replies {

// The free-play periods, in seconds, that the server's elapsed times count against.
// The free bonus has one period per season, kept alike by the local restart after a play
// and by both replies that count the server's elapsed time against it: the fortune
// wheel's seasons (plain, Halloween and any unknown skin) wait four hours, the gift box
// (Christmas, skin 2) and the shoot-out (soccer, skin 3) two. The card match shares the
// free bonus and so its season's period.
constexpr std::int64_t WHEEL_BONUS_PERIOD = 14400;
constexpr std::int64_t SEASON_GAME_BONUS_PERIOD = 7200;
constexpr std::int64_t FreeBonusPeriod(int skin) {
    return (skin == 2 || skin == 3) ? SEASON_GAME_BONUS_PERIOD : WHEEL_BONUS_PERIOD;
}
constexpr std::int64_t PLAYER_SLIDE_PERIOD = 10800;
constexpr std::int64_t JUMP_PERIOD = 14400;
constexpr std::int64_t DUCK_PERIOD = 18000;
constexpr std::int64_t SLIDE_PERIOD = 18000;

// `period` minus `elapsed` while elapsed is below the period, else 0. A negative elapsed
// time (the server's clock went back) gives more than the period, saturated instead of
// overflowing.
std::int64_t SecondsLeft(std::int64_t period, std::int64_t elapsed);

ReplyOutcome DispGetQVPoint(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVSystemInfo(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVBonusCash(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVBonusTime(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVJumpGameTime(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVDuckGameTime(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVSPGameCnt(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVBankCash(CommonMgr& store, std::string_view strJsonData);
ReplyOutcome DispGetQVRankNoWeb(CommonMgr& store, std::string_view strJsonData);

// The handler of a request's reply action, for the actions that read the body.
// Returns false for actions without a body handler (Nothing, LogBody, ...).
bool HasHandler(ReplyAction action);
ReplyOutcome Apply(ReplyAction action, CommonMgr& store, std::string_view strJsonData);

} // namespace server_replies

} // namespace casino
