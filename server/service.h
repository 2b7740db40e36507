#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "server/clock.h"
#include "server/settings.h"
#include "server/store.h"

namespace casino::server {

enum class HttpMethod { Get, Post };

// What a script does to the store: only reads, or writes.
enum class Access { Read, Write };

struct Reply {
    unsigned status = 200;
    std::string body;
    // The device's tag for the request log (see DeviceTag), never the identifier.
    std::string deviceTag;
};

class Service;

struct Script {
    std::string_view path;
    HttpMethod method;
    Access access;
    Reply (Service::*handler)(std::string_view body) const;
};

// The game's scripts: each turns a form body into a JSON reply, reading and writing the
// store. Handlers are safe to run on many threads at once.
class Service {
public:
    Service(Store& store, const Clock& clock, const SettingsHolder& settings);

    // The script at that path, or nullptr.
    static const Script* Find(std::string_view path);
    static std::span<const Script> Scripts();

    // Runs the script; never throws. Bad input gets 400, a store failure 503.
    Reply Run(const Script& script, std::string_view body) const;

    // A JSON error body {"error": message}.
    static std::string ErrorBody(std::string_view message);

    Store& StoreInUse() const { return m_store; }

    // The seconds a "Get" of a clock that was never "Set" reports: far beyond any
    // countdown, so the game is ready.
    static constexpr std::int64_t kNeverPlayedSeconds = 10LL * 365 * kSecondsPerDay;
    static constexpr std::size_t kRankingSize = 500;

private:
    Reply MakeDeviceId(std::string_view body) const;
    Reply GetPoint(std::string_view body) const;
    Reply SaveName(std::string_view body) const;
    Reply SavePoint(std::string_view body) const;
    Reply GetSystemInfo(std::string_view body) const;
    Reply GetBonusTime(std::string_view body) const;
    Reply SaveBonusTime(std::string_view body) const;
    Reply GetBonusPoint(std::string_view body) const;
    Reply SaveMoreGame(std::string_view body) const;
    Reply SaveReview(std::string_view body) const;
    Reply SaveSlideTime(std::string_view body) const;
    Reply GetSlideCount(std::string_view body) const;
    Reply SaveSlideCount(std::string_view body) const;
    Reply GetJumpTime(std::string_view body) const;
    Reply SaveJumpTime(std::string_view body) const;
    Reply GetDuckTime(std::string_view body) const;
    Reply SaveDuckTime(std::string_view body) const;
    Reply GetBankCash(std::string_view body) const;
    Reply AddBankCredits(std::string_view body) const;
    Reply SaveBuy(std::string_view body) const;
    Reply GetRanking(std::string_view body) const;

    Reply GetClock(std::string_view body, FreePlayClock clock, const char* member) const;
    Reply SetClock(std::string_view body, FreePlayClock clock) const;
    Reply SetFlag(std::string_view body, PlayerFlag flag) const;

    static const Script kScripts[];

    Store& m_store;
    const Clock& m_clock;
    const SettingsHolder& m_settings;
};

} // namespace casino::server
