/*
 * Turns the game server's reply bodies into values in the CommonMgr store. Apply picks the handler
 * for a ReplyAction; the handler parses the body with ParseArray, wraps an array element in a
 * ReplyReader and copies its members into the store one after another. A missing whole-number
 * member ends the handler on the spot, so the order of the reads decides which fields an
 * incomplete reply has already changed. The flag a handler raises comes after its last read, and
 * StartupSync relies on two of these flags to judge how far the sync got. The ranking handler
 * walks many elements, the others read just the first.
 */
#include "net/server_replies.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/json_reader.h"
#include "state/common_mgr.h"

namespace casino::server_replies {

namespace {

// Enough of a body to recognise it in the log without flooding it.
constexpr std::size_t kLoggedBodyLength = 200;

// The count is clamped by substr, so a body shorter than the limit comes back whole. The result is
// a view into `body` and owns nothing.
std::string_view Shortened(std::string_view body) { return body.substr(0, kLoggedBodyLength); }

// Signed overflow is undefined behaviour in C++, so the builtin does the subtraction and reports
// whether the result fitted.
std::int64_t SaturatingDifference(std::int64_t minuend, std::int64_t subtrahend) {
    std::int64_t result = 0;
    if (!__builtin_sub_overflow(minuend, subtrahend, &result)) {
        return result;
    }
    // The sign of the subtrahend tells which way it overflowed: taking away a negative number can
    // only go past the top, so 14400 minus the smallest int64 gives the maximum, and taking away a
    // positive one can only go past the bottom.
    return subtrahend < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// A parsed reply: the array, or nothing (logged) when the body is not one.
std::optional<nlohmann::json> ParseArray(std::string_view handler, std::string_view body) {
    std::string error;
    auto parsed = json::Parse(body, &error);
    if (!parsed) {
        log::Error("{}: the reply is not JSON ({}), so it is ignored: {}", handler, error, Shortened(body));
        return std::nullopt;
    }
    // Valid JSON of another kind, such as an object or a bare number, is refused here, so the
    // callers can use front() or a numeric index without checking the type again.
    if (!parsed->is_array()) {
        log::Error("{}: the reply is not a JSON array, so it is ignored: {}", handler, Shortened(body));
        return std::nullopt;
    }
    return parsed;
}

// The members of one reply object, read the protocol's way.
class ReplyReader {
public:
    ReplyReader(std::string_view handler, const nlohmann::json& object) : m_handler(handler), m_object(object) {}

    // Gives a plain int with no sign of absence, so unlike Long it leaves a handler nothing to
    // stop on.
    int Int(std::string_view member) const { return json::ReadInt(m_object, member); }

    // A whole-number member that must be there; its absence ends the reply's handling.
    std::optional<std::int64_t> Long(std::string_view member) const {
        auto value = json::ReadLong(m_object, member);
        if (!value) {
            log::Error("{}: the reply's \"{}\" is missing or not a whole number; the rest of the reply is "
                       "ignored",
                       m_handler, member);
        }
        return value;
    }

    // A text member; a missing one leaves the field as it was, since the store's text
    // fields have no "no value" of their own.
    void Text(std::string_view member, std::string& field) const {
        if (auto value = json::ReadText(m_object, member)) {
            field = std::move(*value);
        }
    }

private:
    std::string_view m_handler;
    // Held by reference, so the parsed document must outlive the reader. The handlers ensure this
    // by keeping `array` in a local declared before the reader.
    const nlohmann::json& m_object;
};

// Calling front() on an empty array is undefined, so an empty reply is read as a JSON null
// instead. The null is static because the function returns a reference, which must stay valid
// after the call.
const nlohmann::json& FirstElement(const nlohmann::json& array) {
    static const nlohmann::json kNothing;
    return array.empty() ? kNothing : array.front();
}

// The replies that carry one elapsed time and raise one flag.
ReplyOutcome ApplyElapsedTime(std::string_view handler, std::string_view body, std::string_view member,
                              std::int64_t period, std::int64_t& secondsLeft, bool& flag) {
    const auto array = ParseArray(handler, body);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(handler, FirstElement(*array));
    const auto elapsed = reader.Long(member);
    if (!elapsed) {
        return ReplyOutcome::Stopped;
    }
    // Both outputs refer to store fields and are written only once the member has been read, so a
    // failed reply keeps the old countdown and flag. With a period of 14400 and 4000 seconds
    // elapsed, the countdown becomes 10400.
    secondsLeft = SecondsLeft(period, *elapsed);
    flag = true;
    return ReplyOutcome::Applied;
}

} // namespace

std::int64_t SecondsLeft(std::int64_t period, std::int64_t elapsed) {
    // The comparison also keeps the difference positive, so only the upper limit of
    // SaturatingDifference can be reached from here. For a period of 14400, an elapsed 14399 gives
    // 1, 14400 gives 0 and -600 gives 15000.
    return elapsed < period ? SaturatingDifference(period, elapsed) : 0;
}

ReplyOutcome DispGetQVPoint(CommonMgr& store, std::string_view strJsonData) {
    constexpr std::string_view kHandler = "DispGetQVPoint";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(kHandler, FirstElement(*array));
    // Stored before the first member that can stop the reply, so a new name stays even when
    // "point" is missing.
    reader.Text("name", store.USER_NAME);
    const auto point = reader.Long("point");
    if (!point) {
        return ReplyOutcome::Stopped;
    }
    // An unsent local balance is newer than the server's and stands, and so does a best
    // win made with it.
    const bool serverBalanceStands = store.AcceptServerCash(*point);
    store.APP_BONUS_DB = reader.Int("get_bonus");
    const auto maxWinCash = reader.Long("max_win_cash");
    if (!maxWinCash) {
        return ReplyOutcome::Stopped;
    }
    const int maxWinHit = reader.Int("max_win_hit");
    // Cash and hit describe the same win and change together. With a local best of 5000 and 3000
    // in the reply, the local pair stays, unless the server's balance was accepted: then the
    // server's pair replaces it even though it is lower.
    if (serverBalanceStands || *maxWinCash > store.MAX_WIN_CASH) {
        store.MAX_WIN_CASH = *maxWinCash;
        store.MAX_WIN_HIT = maxWinHit;
    }
    store.APP_REVIEW_DB = reader.Int("review");
    store.APP_MOREAPP_DB = reader.Int("moregame");
    reader.Text("moreurl", store.APP_MOREURL_DB);
    const auto timeBonus = reader.Long("time_bonus");
    if (!timeBonus) {
        return ReplyOutcome::Stopped;
    }
    // The period depends on SKIN_1 as it stands now, a value that DispGetQVSystemInfo stores from
    // "rate2". After 1200 seconds, skin 2 leaves 6000 and skin 0 leaves 13200.
    store.BONUS_TIME_LEFT_SEC = SecondsLeft(FreeBonusPeriod(store.SKIN_1), *timeBonus);
    const auto timeSlide = reader.Long("time_slide");
    if (!timeSlide) {
        return ReplyOutcome::Stopped;
    }
    // DispGetQVSPGameCnt writes the same field but counts against SLIDE_PERIOD, so the reply
    // handled last decides the countdown.
    store.SLIDE_TIME_LEFT_SEC = SecondsLeft(PLAYER_SLIDE_PERIOD, *timeSlide);
    // StartupSync takes this flag as the sign that the player record has arrived, so it must not
    // be raised before the whole record is in the store.
    store.internet_connect = true;
    store.reflash_cash = true;
    return ReplyOutcome::Applied;
}

ReplyOutcome DispGetQVSystemInfo(CommonMgr& store, std::string_view strJsonData) {
    constexpr std::string_view kHandler = "DispGetQVSystemInfo";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(kHandler, FirstElement(*array));
    // The version and the notice are read first but only stored once the whole reply has
    // been read, so a reply that stops early leaves the lobby's version check alone.
    std::string version = store.APP_VERSION_DB;
    // The local starts as the stored version, so a reply without this member writes the old
    // version back unchanged.
    reader.Text("version", version);
    const int notice = reader.Int("notice");
    // From here to "sale1" the values go straight into the store and stay there even if one of the
    // sale times is missing.
    store.DOLLAR_HIDE = reader.Int("rate1");
    store.SKIN_1 = reader.Int("rate2");
    store.RANKBTN_HIDE = reader.Int("rate3");
    store.FB_SERVER = reader.Int("rate4");
    store.KENO_RATE_5 = reader.Int("rate5");
    store.KENO_RATE_6 = reader.Int("rate6");
    store.KENO_RATE_7 = reader.Int("rate7");
    store.KENO_RATE_8 = reader.Int("rate8");
    store.ShopSale_1 = reader.Int("sale1");
    const auto saleNow = reader.Long("sale1_now");
    if (!saleNow) {
        return ReplyOutcome::Stopped;
    }
    store.SALE1_TIME_NOW = *saleNow;
    const auto saleEnd = reader.Long("sale1_dt");
    if (!saleEnd) {
        return ReplyOutcome::Stopped;
    }
    store.SALE1_TIME_END = *saleEnd;
    store.APP_VERSION_DB = std::move(version);
    store.APP_NOICE_DB = notice;
    // Not cut off at zero as SecondsLeft would do: a now of 1000 and an end of 4600 give 3600,
    // while an end of 400 gives -600 for a sale that is over.
    store.SALE1_TIME_LEFT_SEC = SaturatingDifference(store.SALE1_TIME_END, store.SALE1_TIME_NOW);
    // StartupSync reports Synced when this is raised and PlayerOnly when it is not, so it has to
    // follow the last store write.
    store.check_version = true;
    return ReplyOutcome::Applied;
}

ReplyOutcome DispGetQVBonusCash(CommonMgr& store, std::string_view strJsonData) {
    constexpr std::string_view kHandler = "DispGetQVBonusCash";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(kHandler, FirstElement(*array));
    const auto point = reader.Long("point");
    if (!point) {
        return ReplyOutcome::Stopped;
    }
    // Goes through the store's own method instead of an assignment to a field, as the balance does
    // in DispGetQVPoint.
    store.AcceptServerCredit(*point);
    store.ReflashByBonusCash = true;
    return ReplyOutcome::Applied;
}

// Counts against the same season period and fills the same field as "time_bonus" in
// DispGetQVPoint; the two must stay alike or the countdown would jump between replies.
ReplyOutcome DispGetQVBonusTime(CommonMgr& store, std::string_view strJsonData) {
    return ApplyElapsedTime("DispGetQVBonusTime", strJsonData, "time_bonus", FreeBonusPeriod(store.SKIN_1),
                            store.BONUS_TIME_LEFT_SEC, store.ShowSpinPannel);
}

ReplyOutcome DispGetQVJumpGameTime(CommonMgr& store, std::string_view strJsonData) {
    return ApplyElapsedTime("DispGetQVJumpGameTime", strJsonData, "time_jump", JUMP_PERIOD,
                            store.JUMP_TIME_LEFT_SEC, store.reflash_GetJumpGameTime);
}

ReplyOutcome DispGetQVDuckGameTime(CommonMgr& store, std::string_view strJsonData) {
    return ApplyElapsedTime("DispGetQVDuckGameTime", strJsonData, "time_duck", DUCK_PERIOD,
                            store.DUCKGAME_TIME_LEFT_SEC, store.reflash_GetDuckGameTime);
}

ReplyOutcome DispGetQVSPGameCnt(CommonMgr& store, std::string_view strJsonData) {
    constexpr std::string_view kHandler = "DispGetQVSPGameCnt";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(kHandler, FirstElement(*array));
    // Stored before the time is checked, so the new count stays even when the reply stops at
    // "sp_time_slide".
    store.SP_AvailableCount = reader.Int("sp_count");
    const auto elapsed = reader.Long("sp_time_slide");
    if (!elapsed) {
        return ReplyOutcome::Stopped;
    }
    store.SLIDE_TIME_LEFT_SEC = SecondsLeft(SLIDE_PERIOD, *elapsed);
    store.reflash_GetSPGameCnt = true;
    return ReplyOutcome::Applied;
}

ReplyOutcome DispGetQVBankCash(CommonMgr& store, std::string_view strJsonData) {
    // The log shows this reply under its request's name, unlike the other handlers, which log
    // their own function name.
    constexpr std::string_view kHandler = "Get_QV_BankCash";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    const ReplyReader reader(kHandler, FirstElement(*array));
    // Read before anything is stored, so a reply without it leaves the amount, the step and the
    // panel flag as they were.
    const auto bankCash = reader.Long("bank_cash");
    if (!bankCash) {
        return ReplyOutcome::Stopped;
    }
    store.BankCash = *bankCash;
    store.BankStep = reader.Int("bank_step");
    store.ShowBankPannel = true;
    return ReplyOutcome::Applied;
}

ReplyOutcome DispGetQVRankNoWeb(CommonMgr& store, std::string_view strJsonData) {
    constexpr std::string_view kHandler = "DispGetQVRankNoWeb";
    const auto array = ParseArray(kHandler, strJsonData);
    if (!array) {
        return ReplyOutcome::NotAnArray;
    }
    // The store has a fixed number of rows; elements beyond it are ignored instead of being
    // written past the end.
    const std::size_t rows = std::min(array->size(), CommonMgr::RANK_ROW_COUNT);
    // Starts at zero and grows only after a row is complete, so the count covers finished rows at
    // whatever point the loop ends. An empty array gives an empty ranking and still raises the
    // flag.
    store.RankRowCount = 0;
    for (std::size_t index = 0; index < rows; ++index) {
        const nlohmann::json& row = (*array)[index];
        const auto score = row.is_object() ? row.find("score") : row.end();
        // An element that is no object, or whose score is absent or null, ends the list normally.
        // If the second of three rows has a null score, RankRowCount is 1, the third row is not
        // read and the flag is still raised.
        if (!row.is_object() || score == row.end() || score->is_null()) {
            break;
        }
        // A row is replaced as a whole: a missing name or date shows empty rather than
        // another player's from an earlier ranking.
        const ReplyReader reader(kHandler, row);
        store.RankName[index] = json::ReadText(row, "name").value_or(std::string());
        // A score that is present but unreadable stops the reply without the flag. The name at
        // this index is already overwritten by then, but RankRowCount still equals `index` and so
        // leaves the row out.
        const auto scoreValue = reader.Long("score");
        if (!scoreValue) {
            return ReplyOutcome::Stopped;
        }
        store.RankScore[index] = *scoreValue;
        store.RankDate[index] = json::ReadText(row, "date").value_or(std::string());
        store.RankRowCount = index + 1;
    }
    store.reflash_rankdb = true;
    return ReplyOutcome::Applied;
}

// Must agree with the cases of Apply. Without a default label, a compiler that warns about
// unhandled enumerators can point out a newly added action in both switches.
bool HasHandler(ReplyAction action) {
    switch (action) {
    case ReplyAction::Point:
    case ReplyAction::SystemInfo:
    case ReplyAction::BonusTime:
    case ReplyAction::BonusCash:
    case ReplyAction::SPGameCnt:
    case ReplyAction::JumpGameTime:
    case ReplyAction::DuckGameTime:
    case ReplyAction::BankCash:
    case ReplyAction::RankNoWeb: return true;
    case ReplyAction::Nothing:
    case ReplyAction::LogBody:
    case ReplyAction::StartGetPoint:
    case ReplyAction::BonusTimeSaved: return false;
    }
    // Reached only by a value that matches no enumerator, for instance one cast from an integer.
    return false;
}

ReplyOutcome Apply(ReplyAction action, CommonMgr& store, std::string_view strJsonData) {
    switch (action) {
    case ReplyAction::Point: return DispGetQVPoint(store, strJsonData);
    case ReplyAction::SystemInfo: return DispGetQVSystemInfo(store, strJsonData);
    case ReplyAction::BonusTime: return DispGetQVBonusTime(store, strJsonData);
    case ReplyAction::BonusCash: return DispGetQVBonusCash(store, strJsonData);
    case ReplyAction::SPGameCnt: return DispGetQVSPGameCnt(store, strJsonData);
    case ReplyAction::JumpGameTime: return DispGetQVJumpGameTime(store, strJsonData);
    case ReplyAction::DuckGameTime: return DispGetQVDuckGameTime(store, strJsonData);
    case ReplyAction::BankCash: return DispGetQVBankCash(store, strJsonData);
    case ReplyAction::RankNoWeb: return DispGetQVRankNoWeb(store, strJsonData);
    case ReplyAction::Nothing:
    case ReplyAction::LogBody:
    case ReplyAction::StartGetPoint:
    case ReplyAction::BonusTimeSaved: break;
    }
    // Actions without a body handler also end as Applied, though nothing was read or stored; ask
    // HasHandler first where the difference matters.
    return ReplyOutcome::Applied;
}

} // namespace casino::server_replies
