#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace casino::server {

// The four server-kept free-play clocks. Each holds the server time (seconds) of its
// last "Set" request.
enum class FreePlayClock { Bonus, Slide, Jump, Duck };
constexpr std::size_t kFreePlayClockCount = 4;

// One player's record, keyed by the device identifier.
struct PlayerRecord {
    std::string name;
    std::int64_t balance = 0;
    std::int64_t maxWinCash = 0;
    std::int64_t maxWinHit = 0;
    std::int64_t bankCash = 0;
    std::int64_t bankStep = 0;
    std::int64_t slideCount = 0;
    // The day (days since the epoch, UTC) of the last daily bonus, or of registration.
    std::int64_t bonusDay = 0;
    bool reviewed = false;
    bool moreGameDone = false;
    std::array<std::optional<std::int64_t>, kFreePlayClockCount> clocks;
    std::int64_t createdMicros = 0;
    // The time of the last change of the balance; the ranking breaks ties by it.
    std::int64_t updatedMicros = 0;
};

// What a write creates when the device has no record yet: every write is one upsert.
struct NewPlayer {
    std::string name = "PLAYER";
    std::int64_t balance = 0;
    std::int64_t day = 0;
    std::int64_t nowMicros = 0;
};

struct RankRow {
    std::string name;
    std::int64_t balance = 0;
    std::int64_t updatedMicros = 0;
};

struct BalanceSave {
    std::string device;
    std::string name;
    std::int64_t balance = 0;
    std::int64_t maxWinCash = 0;
    std::int64_t maxWinHit = 0;
    // The pot grows by this share of every decrease of the balance, up to the limit.
    std::int64_t bankSharePercent = 0;
    std::int64_t bankPotLimit = 0;
};

struct Purchase {
    std::string device;
    std::string name;
    std::int64_t balance = 0;
    std::string item;
    std::string price;
    std::int64_t nowMicros = 0;
};

struct PurchaseRow {
    std::string name;
    std::int64_t balance = 0;
    std::string item;
    std::string price;
    std::int64_t createdMicros = 0;
};

enum class PlayerFlag { Reviewed, MoreGameDone };

// Thrown by a store when it cannot answer: the database is unreachable, locked for too
// long, full or broken. The request fails with 503 and has changed nothing.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player records and the purchase log. Every operation is safe to call from many
// threads at once, and every write is a single statement, so a write either happened
// whole or not at all.
class Store {
public:
    virtual ~Store() = default;

    // Whether reads may wait on the network or a lock; if so the HTTP front hands them to
    // Submit, as it does with every write.
    enum class ReadCost { Quick, MayBlock };
    virtual ReadCost Reads() const = 0;

    // Runs work (a request handler that calls this store) where the store makes its
    // writes, and then calls done from the store's own thread. done receives false when
    // the writes of work were lost after all (the commit failed); the request must then
    // answer 503. The SQLite store runs work on its writer thread inside a batch
    // transaction and calls done after the commit; the PostgreSQL store runs it on one of
    // its pool's threads.
    using Work = std::function<void()>;
    using Done = std::function<void(bool committed)>;
    virtual void Submit(Work work, Done done) = 0;

    virtual std::optional<PlayerRecord> FindPlayer(const std::string& device) = 0;
    // The richest players, ties broken by the earliest balance change.
    virtual std::vector<RankRow> Ranking(std::size_t limit) = 0;
    virtual std::vector<PurchaseRow> Purchases(const std::string& device) = 0;

    // Creates the record of a new device; a known one is left as it is, name included.
    virtual void Register(const std::string& device, const NewPlayer& player) = 0;
    virtual void SaveName(const std::string& device, const NewPlayer& player) = 0;
    virtual void SaveBalance(const BalanceSave& save, const NewPlayer& player) = 0;
    virtual void SetClock(const std::string& device, FreePlayClock clock, std::int64_t nowSeconds,
                          const NewPlayer& player) = 0;
    // Credits amount when the record's bonus day is before player.day, moves the bonus day
    // to player.day, and returns the balance.
    virtual std::int64_t ClaimBonus(const std::string& device, std::int64_t amount, const NewPlayer& player) = 0;
    virtual void SetFlag(const std::string& device, PlayerFlag flag, const NewPlayer& player) = 0;
    virtual void SaveSlideCount(const std::string& device, std::int64_t count, const NewPlayer& player) = 0;
    // Sets the balance, empties the pot and advances the step.
    virtual void BreakBank(const std::string& device, std::int64_t balance, const NewPlayer& player) = 0;
    virtual void LogPurchase(const Purchase& purchase) = 0;
};

// Opens the store named by a database setting: "sqlite:PATH" or a PostgreSQL URI
// ("postgresql://..." or "postgres://..."). Runs the schema migrations. Throws
// std::runtime_error with a clear message when it cannot.
struct StoreOptions {
    unsigned pool = 8;
};
std::unique_ptr<Store> OpenStore(std::string_view database, const StoreOptions& options);

} // namespace casino::server
