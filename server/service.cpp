/*
 * Answers the game's requests: a table binds each script path to an HTTP method, an access kind
 * and a handler. Find picks the entry, and Run calls its handler and turns an exception into a 503
 * reply. Handlers that take a form go through WithForm, which parses the body, reads the clock
 * once and answers a bad field with a 400. Such a handler reads its fields first, checks them
 * together and then goes to the store, passing newcomer values along where a player's row may have
 * to be created. Successful replies are JSON arrays, errors a bare object.
 */
#include "server/service.h"

#include <ctime>

#include <fmt/core.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "net/protocol.h"
#include "server/device_tag.h"
#include "server/form.h"

namespace casino::server {

namespace {

using Json = nlohmann::ordered_json;

const std::string kOkBody = R"([{"result":"ok"}])";

// By default dump throws on invalid UTF-8. The `replace` handler puts U+FFFD in its place, so a
// bad byte in a stored name cannot turn a reply into a 503. The -1 means no line breaks or
// indentation.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ArrayOf(Json object) {
    Json array = Json::array();
    array.push_back(std::move(object));
    return Dump(array);
}

// The moment a request is handled, read once from the clock.
struct Moment {
    std::int64_t micros = 0;
    std::int64_t seconds = 0;
    std::int64_t day = 0;

    // Members are initialized in the order of their declaration, so `day` can be computed from
    // `seconds`.
    explicit Moment(std::int64_t nowMicros)
        : micros(nowMicros), seconds(FloorDivide(nowMicros, kMicrosPerSecond)),
          day(FloorDivide(seconds, kSecondsPerDay)) {}

    // Rounds down where C++ division rounds toward zero, so that times before 1970 fall on the
    // right day: -1 / 86400 has quotient 0 and remainder -1 and gives -1, while -86400 divides
    // evenly and stays -1. The divisor must be positive.
    static std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
        const std::int64_t quotient = value / divisor;
        return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
    }
};

// The date is in UTC, with the same day boundary as Moment::day. tm_year counts from 1900 and
// tm_mon from 0: 86'400'000'000 microseconds are 86400 seconds, which gives 1970-01-02. A time
// that gmtime_r cannot convert yields an empty string.
std::string DateOf(std::int64_t micros) {
    const auto seconds = static_cast<std::time_t>(Moment::FloorDivide(micros, kMicrosPerSecond));
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr) {
        return {};
    }
    return fmt::format("{:04}-{:02}-{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

// A clock set at 1000 and read at 1030 gives 30; one set at 1050 gives 0. A clock that was not set
// yields kNeverPlayedSeconds, so callers pass nullopt for unknown players and need no special
// case.
std::int64_t Elapsed(const std::optional<std::int64_t>& setAt, const Moment& now) {
    if (!setAt) {
        return Service::kNeverPlayedSeconds;
    }
    // A clock set "in the future" (the server's clock was moved back) counts as just set.
    return std::max<std::int64_t>(0, now.seconds - *setAt);
}

constexpr std::int64_t kInt32Max = 2'147'483'647;
constexpr std::int64_t kInt32Min = -kInt32Max - 1;

} // namespace

// The access column must agree with what the handler does: the Read entries change nothing in the
// store, while GET_BONUS_POINT is a Write in spite of its name, because a claim changes the
// player's row. Find returns the first match, so a path listed twice would hide its second entry.
const Script Service::kScripts[] = {
    {protocol::MAKE_DEVICE_ID, HttpMethod::Post, Access::Write, &Service::MakeDeviceId},
    {protocol::GET_POINT, HttpMethod::Post, Access::Read, &Service::GetPoint},
    {protocol::SAVE_NAME, HttpMethod::Post, Access::Write, &Service::SaveName},
    {protocol::SAVE_POINT, HttpMethod::Post, Access::Write, &Service::SavePoint},
    {protocol::GET_SYSTEM_INFO, HttpMethod::Get, Access::Read, &Service::GetSystemInfo},
    {protocol::GET_BONUS_TIME, HttpMethod::Post, Access::Read, &Service::GetBonusTime},
    {protocol::SAVE_BONUS_TIME, HttpMethod::Post, Access::Write, &Service::SaveBonusTime},
    {protocol::GET_BONUS_POINT, HttpMethod::Post, Access::Write, &Service::GetBonusPoint},
    {protocol::SAVE_MORE_GAME, HttpMethod::Post, Access::Write, &Service::SaveMoreGame},
    {protocol::SAVE_REVIEW, HttpMethod::Post, Access::Write, &Service::SaveReview},
    {protocol::SAVE_SLIDE_TIME, HttpMethod::Post, Access::Write, &Service::SaveSlideTime},
    {protocol::GET_SLIDE_COUNT, HttpMethod::Post, Access::Read, &Service::GetSlideCount},
    {protocol::SAVE_SLIDE_COUNT, HttpMethod::Post, Access::Write, &Service::SaveSlideCount},
    {protocol::GET_JUMP_TIME, HttpMethod::Post, Access::Read, &Service::GetJumpTime},
    {protocol::SAVE_JUMP_TIME, HttpMethod::Post, Access::Write, &Service::SaveJumpTime},
    {protocol::GET_DUCK_TIME, HttpMethod::Post, Access::Read, &Service::GetDuckTime},
    {protocol::SAVE_DUCK_TIME, HttpMethod::Post, Access::Write, &Service::SaveDuckTime},
    {protocol::GET_BANK_CASH, HttpMethod::Post, Access::Read, &Service::GetBankCash},
    {protocol::ADD_BANK_CREDITS, HttpMethod::Post, Access::Write, &Service::AddBankCredits},
    {protocol::SAVE_BUY, HttpMethod::Post, Access::Write, &Service::SaveBuy},
    {protocol::RANKING, HttpMethod::Get, Access::Read, &Service::GetRanking},
};

Service::Service(Store& store, const Clock& clock, const SettingsHolder& settings)
    : m_store(store), m_clock(clock), m_settings(settings) {}

// Matches the whole path, case included. The pointer refers to the static table; an unknown path
// gives nullptr, which has to be tested before Run.
const Script* Service::Find(std::string_view path) {
    for (const Script& script : kScripts) {
        if (script.path == path) {
            return &script;
        }
    }
    return nullptr;
}

std::span<const Script> Service::Scripts() { return kScripts; }

std::string Service::ErrorBody(std::string_view message) {
    Json body = Json::object();
    body["error"] = std::string(message);
    return Dump(body);
}

// What a handler had put into its reply is lost when it throws, so the 503 carries no device tag.
// A storage failure is logged as a warning and other exceptions as errors; the client gets the
// same fixed text for both, and the details stay in the log.
Reply Service::Run(const Script& script, std::string_view body) const {
    try {
        return (this->*script.handler)(body);
    } catch (const StoreUnavailable& error) {
        spdlog::warn("{}: {}", script.path, error.what());
    } catch (const std::exception& error) {
        spdlog::error("{}: {}", script.path, error.what());
    }
    return Reply{503, ErrorBody("storage unavailable"), {}};
}

namespace {

// Decodes the body and hands the fields to the handler. The handler reads every field it
// needs first and returns early when one is bad; nothing reaches the store then.
template <typename Handler>
Reply WithForm(std::string_view body, const Clock& clock, Handler&& handler) {
    std::string error;
    const std::optional<Form> form = Form::Parse(body, error);
    if (!form) {
        return Reply{400, Service::ErrorBody(error), {}};
    }
    FieldReader fields(*form);
    Reply reply;
    handler(fields, Moment(clock.NowMicros()), reply);
    // A handler that finds a bad field just returns. The reader still holds the error, and here it
    // becomes the 400 reply.
    if (!fields.Ok()) {
        return Reply{400, Service::ErrorBody(fields.Error()), std::move(reply.deviceTag)};
    }
    return reply;
}

// Values for the row that a store creates if the device is unknown; for a known one, the store's
// statement decides which of them it uses. With today as the bonus day, the first daily bonus
// falls due tomorrow.
NewPlayer Newcomer(const LiveSettings& settings, const Moment& now, std::string name = "PLAYER") {
    return NewPlayer{std::move(name), settings.game.startingBalance, now.day, now.micros};
}

} // namespace

Reply Service::MakeDeviceId(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        std::string name = fields.Name(protocol::USER_NAME_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        m_store.Register(device, Newcomer(*m_settings.Current(), now, std::move(name)));
        reply.body = kOkBody;
    });
}

Reply Service::GetPoint(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        // The player request names its field with a capital D; the lower-case spelling of
        // every other script is accepted too.
        const bool lowerOnly = !fields.Has(protocol::PLAYER_RECORD_DEVICE_FIELD) && fields.Has(protocol::DEVICE_FIELD);
        const std::string device = fields.Device(lowerOnly ? protocol::DEVICE_FIELD : protocol::PLAYER_RECORD_DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        const auto settings = m_settings.Current();
        const std::optional<PlayerRecord> found = m_store.FindPlayer(device);
        PlayerRecord record;
        if (found) {
            record = *found;
        } else {
            // An unknown device is shown the values that a new row would get, but nothing is
            // stored, as this script is a Read. Name and balance must agree with Newcomer, or the
            // player would see them change at the first write.
            record.name = "PLAYER";
            record.balance = settings->game.startingBalance;
            record.bonusDay = now.day;
            record.createdMicros = now.micros;
            record.updatedMicros = now.micros;
        }
        const GameSettings& game = settings->game;
        // Days are compared, not hours: a bonus claimed at 23:59 UTC is due again a minute later.
        // The `claim_bonus` statement makes the same comparison, so this flag announces the bonus
        // and GetBonusPoint pays it.
        const bool bonusWaiting = found && game.dailyBonus > 0 && record.bonusDay < now.day;
        // Counted from the record's creation, not in calendar days: with reviewAfterDays at 3, the
        // offer starts 259'200'000'000 microseconds later and ends once the reviewed flag is set.
        const bool reviewDue = found && game.offerReview && !record.reviewed &&
                               now.micros - record.createdMicros >= game.reviewAfterDays * kSecondsPerDay * kMicrosPerSecond;
        Json player = Json::object();
        player["name"] = record.name;
        player["point"] = record.balance;
        player["get_bonus"] = bonusWaiting ? 1 : 0;
        player["max_win_cash"] = record.maxWinCash;
        player["max_win_hit"] = record.maxWinHit;
        player["review"] = reviewDue ? 1 : 0;
        player["moregame"] = record.moreGameDone ? 0 : game.moreGameMode;
        player["moreurl"] = game.moreGameUrl;
        // Seconds since the clock was set, not a time of day, so the client's own clock does not
        // matter. The jump and duck clocks have scripts of their own.
        player["time_bonus"] = Elapsed(record.clocks[static_cast<std::size_t>(FreePlayClock::Bonus)], now);
        player["time_slide"] = Elapsed(record.clocks[static_cast<std::size_t>(FreePlayClock::Slide)], now);
        reply.body = ArrayOf(std::move(player));
    });
}

Reply Service::SaveName(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        std::string name = fields.Name(protocol::USER_NAME_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        m_store.SaveName(device, Newcomer(*m_settings.Current(), now, std::move(name)));
        reply.body = kOkBody;
    });
}

Reply Service::SavePoint(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        BalanceSave save;
        save.device = fields.Device(protocol::DEVICE_FIELD);
        save.name = fields.Name(protocol::USER_NAME_FIELD);
        save.balance = fields.Money(protocol::GAME_POINT_FIELD);
        save.maxWinCash = fields.Money(protocol::MAX_WIN_CASH_FIELD);
        save.maxWinHit = fields.Integer(protocol::MAX_WIN_HIT_FIELD, kInt32Min, kInt32Max);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(save.device);
        const auto settings = m_settings.Current();
        save.bankSharePercent = settings->game.bankSharePercent;
        save.bankPotLimit = settings->game.bankPotLimit;
        NewPlayer player = Newcomer(*settings, now, save.name);
        // Replaces the starting balance, so that a device unknown so far begins with the balance
        // it reported. The PostgreSQL store takes name and balance from `player`, not from `save`.
        player.balance = save.balance;
        m_store.SaveBalance(save, player);
        reply.body = kOkBody;
    });
}

// Takes no form and no device, so it ignores the body, reads the clock itself and leaves the
// device tag empty. It does not touch the store.
Reply Service::GetSystemInfo(std::string_view) const {
    const auto settings = m_settings.Current();
    const SystemInfoSettings& system = settings->system;
    const Moment now(m_clock.NowMicros());
    Json info = Json::object();
    info["version"] = system.version;
    info["notice"] = system.notice;
    for (std::size_t index = 0; index < system.rates.size(); ++index) {
        // Keys count from 1: rates[0] becomes "rate1".
        info[fmt::format("rate{}", index + 1)] = system.rates[index];
    }
    info["sale1"] = system.sale1;
    info["sale1_now"] = now.seconds;
    // Without a sale end the value equals `sale1_now`, so the difference between the two is 0 and
    // not a large negative number.
    info["sale1_dt"] = system.saleEnd > 0 ? system.saleEnd : now.seconds;
    return Reply{200, ArrayOf(std::move(info)), {}};
}

// Shared by the scripts that read the bonus, jump and duck clocks; `member` is the key of the
// single value in the reply. An unknown device reads as a clock that was not set, and asking does
// not register it.
Reply Service::GetClock(std::string_view body, FreePlayClock clock, const char* member) const {
    return WithForm(body, m_clock, [this, clock, member](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        const std::optional<PlayerRecord> record = m_store.FindPlayer(device);
        Json object = Json::object();
        object[member] = Elapsed(record ? record->clocks[static_cast<std::size_t>(clock)] : std::nullopt, now);
        reply.body = ArrayOf(std::move(object));
    });
}

// The time comes from the server's clock, in seconds as Elapsed expects; the request supplies just
// the device. An unknown device gets its row here.
Reply Service::SetClock(std::string_view body, FreePlayClock clock) const {
    return WithForm(body, m_clock, [this, clock](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        m_store.SetClock(device, clock, now.seconds, Newcomer(*m_settings.Current(), now));
        reply.body = kOkBody;
    });
}

Reply Service::SetFlag(std::string_view body, PlayerFlag flag) const {
    return WithForm(body, m_clock, [this, flag](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        m_store.SetFlag(device, flag, Newcomer(*m_settings.Current(), now));
        reply.body = kOkBody;
    });
}

Reply Service::GetBonusTime(std::string_view body) const { return GetClock(body, FreePlayClock::Bonus, "time_bonus"); }
Reply Service::SaveBonusTime(std::string_view body) const { return SetClock(body, FreePlayClock::Bonus); }
Reply Service::SaveSlideTime(std::string_view body) const { return SetClock(body, FreePlayClock::Slide); }
Reply Service::GetJumpTime(std::string_view body) const { return GetClock(body, FreePlayClock::Jump, "time_jump"); }
Reply Service::SaveJumpTime(std::string_view body) const { return SetClock(body, FreePlayClock::Jump); }
Reply Service::GetDuckTime(std::string_view body) const { return GetClock(body, FreePlayClock::Duck, "time_duck"); }
Reply Service::SaveDuckTime(std::string_view body) const { return SetClock(body, FreePlayClock::Duck); }
Reply Service::SaveMoreGame(std::string_view body) const { return SetFlag(body, PlayerFlag::MoreGameDone); }
Reply Service::SaveReview(std::string_view body) const { return SetFlag(body, PlayerFlag::Reviewed); }

Reply Service::GetBonusPoint(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        const auto settings = m_settings.Current();
        // The store decides whether a bonus is due. A check made here, apart from the payment,
        // could be passed by two requests at once. The reply shows the resulting balance whether
        // or not anything was paid.
        const std::int64_t balance = m_store.ClaimBonus(device, settings->game.dailyBonus, Newcomer(*settings, now));
        Json object = Json::object();
        object["point"] = balance;
        reply.body = ArrayOf(std::move(object));
    });
}

Reply Service::GetSlideCount(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        const std::optional<PlayerRecord> record = m_store.FindPlayer(device);
        Json object = Json::object();
        object["sp_count"] = record ? record->slideCount : 0;
        object["sp_time_slide"] =
            Elapsed(record ? record->clocks[static_cast<std::size_t>(FreePlayClock::Slide)] : std::nullopt, now);
        reply.body = ArrayOf(std::move(object));
    });
}

Reply Service::SaveSlideCount(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        // The count replaces the stored one rather than adding to it; a value outside the range
        // gives a 400.
        const std::int64_t count = fields.Integer(protocol::SLIDE_COUNT_FIELD, 0, 1'000'000);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        m_store.SaveSlideCount(device, count, Newcomer(*m_settings.Current(), now));
        reply.body = kOkBody;
    });
}

// The pot fills as SavePoint reports losses and is emptied by AddBankCredits. An unknown device
// has an empty pot at step 0.
Reply Service::GetBankCash(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment&, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        const std::optional<PlayerRecord> record = m_store.FindPlayer(device);
        Json object = Json::object();
        object["bank_cash"] = record ? record->bankCash : 0;
        object["bank_step"] = record ? record->bankStep : 0;
        reply.body = ArrayOf(std::move(object));
    });
}

Reply Service::AddBankCredits(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        const std::string device = fields.Device(protocol::DEVICE_FIELD);
        const std::int64_t balance = fields.Money(protocol::GAME_POINT_FIELD);
        // The step the client saw is checked but not trusted: the server advances its own.
        fields.Integer(protocol::BANK_TYPE_FIELD, kInt32Min, kInt32Max);
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(device);
        // The balance sent becomes the stored one as it is; the pot is emptied, but its amount is
        // not added here.
        m_store.BreakBank(device, balance, Newcomer(*m_settings.Current(), now));
        reply.body = kOkBody;
    });
}

// Writes the purchase log and nothing else: the balance is recorded with the entry and does not
// change the player's own. The price is kept as text and takes no part in a calculation.
Reply Service::SaveBuy(std::string_view body) const {
    return WithForm(body, m_clock, [this](FieldReader& fields, const Moment& now, Reply& reply) {
        Purchase purchase;
        purchase.device = fields.Device(protocol::DEVICE_FIELD);
        purchase.name = fields.Name(protocol::USER_NAME_FIELD);
        purchase.balance = fields.Money(protocol::GAME_POINT_FIELD);
        purchase.item = fields.Text(protocol::BUY_NAME_FIELD);
        purchase.price = fields.Text(protocol::BUY_PRICE_FIELD);
        purchase.nowMicros = now.micros;
        if (!fields.Ok()) {
            return;
        }
        reply.deviceTag = DeviceTag(purchase.device);
        m_store.LogPurchase(purchase);
        reply.body = kOkBody;
    });
}

Reply Service::GetRanking(std::string_view) const {
    const std::vector<RankRow> rows = m_store.Ranking(kRankingSize);
    // The rows go straight into the array in the order the store returned them; with no players
    // the reply is an empty array. The date comes from the row's `updated` time, which in the
    // PostgreSQL store balance saves and paid bonuses move, but clocks and flags do not.
    Json array = Json::array();
    for (const RankRow& row : rows) {
        Json object = Json::object();
        object["name"] = row.name;
        object["score"] = row.balance;
        object["date"] = DateOf(row.updatedMicros);
        array.push_back(std::move(object));
    }
    return Reply{200, Dump(array), {}};
}

} // namespace casino::server
