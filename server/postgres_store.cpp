/*
 * Keeps players and their purchases in PostgreSQL. An operation goes through Run, which borrows a
 * pooled connection, executes one prepared statement without an explicit transaction and hands the
 * connection back, so a statement has to be complete by itself. Writes to a player's row are
 * upserts: they carry a full set of newcomer values and create the row when it is missing. One
 * mutex guards the idle connections and the count of open ones, and waiting threads are woken as
 * slots come free. Database failures leave as StoreUnavailable.
 */
#include "server/postgres_store.h"

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <fmt/core.h>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <pqxx/pqxx>

namespace casino::server {

namespace {

constexpr auto kAcquireTimeout = std::chrono::seconds(5);

// Migrations run under an advisory lock, so that several servers starting at once against
// one database apply each exactly once.
constexpr std::int64_t kMigrationLock = 0x63617369'6e6f0001;

// Entry n - 1 brings the schema to version n, and the highest recorded version decides what still
// has to run. New steps therefore go at the end; an entry changed after it was applied would not
// run again. The players_ranking index has the order of the `ranking` statement, so the top rows
// can be read without a sort.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
    device_uid     TEXT PRIMARY KEY,
    user_name      TEXT NOT NULL,
    balance        BIGINT NOT NULL,
    max_win_cash   BIGINT NOT NULL DEFAULT 0,
    max_win_hit    BIGINT NOT NULL DEFAULT 0,
    bank_cash      BIGINT NOT NULL DEFAULT 0,
    bank_step      BIGINT NOT NULL DEFAULT 0,
    sp_count       BIGINT NOT NULL DEFAULT 0,
    bonus_day      BIGINT NOT NULL,
    reviewed       BOOLEAN NOT NULL DEFAULT FALSE,
    moregame_done  BOOLEAN NOT NULL DEFAULT FALSE,
    time_bonus     BIGINT,
    time_slide     BIGINT,
    time_jump      BIGINT,
    time_duck      BIGINT,
    created        BIGINT NOT NULL,
    updated        BIGINT NOT NULL
);
CREATE INDEX players_ranking ON players (balance DESC, updated);
CREATE TABLE purchases (
    device_uid  TEXT NOT NULL,
    id          BIGINT GENERATED ALWAYS AS IDENTITY,
    user_name   TEXT NOT NULL,
    balance     BIGINT NOT NULL,
    buy_name    TEXT NOT NULL,
    buy_price   TEXT NOT NULL,
    created     BIGINT NOT NULL,
    PRIMARY KEY (device_uid, id)
);
)sql",
};

// Fixes the first five parameters of the statements that insert a player: device, name, balance,
// day and time in microseconds, with $5 filling both `created` and `updated`. A statement's own
// values start at $6.
#define CASINO_INSERT_PLAYER                                                              \
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated) " \
    "VALUES ($1, $2, $3, $4, $5, $5) "

struct StatementText {
    const char* name;
    const char* sql;
};

// In ON CONFLICT, `excluded` is the row that the insert proposed and `players` the stored one,
// whose values are those from before the update. Columns that a statement does not set stay as
// they are, so a clock or a flag leaves balance, name and `updated` alone. Of two equal balances,
// the ranking puts the older `updated` first.
constexpr StatementText kStatements[] = {
    {"find_player",
     "SELECT user_name, balance, max_win_cash, max_win_hit, bank_cash, bank_step, sp_count, bonus_day, "
     "reviewed, moregame_done, time_bonus, time_slide, time_jump, time_duck, created, updated "
     "FROM players WHERE device_uid = $1"},
    {"ranking", "SELECT user_name, balance, updated FROM players ORDER BY balance DESC, updated ASC LIMIT $1"},
    {"purchases",
     "SELECT user_name, balance, buy_name, buy_price, created FROM purchases WHERE device_uid = $1 ORDER BY id"},
    // A known device keeps its record, name included; only save_name_only renames.
    {"register", CASINO_INSERT_PLAYER "ON CONFLICT (device_uid) DO NOTHING"},
    {"save_name", CASINO_INSERT_PLAYER "ON CONFLICT (device_uid) DO UPDATE SET user_name = excluded.user_name"},
    {"save_balance",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, max_win_cash, "
     "max_win_hit) VALUES ($1, $2, $3, $4, $5, $5, $6, $7) "
     "ON CONFLICT (device_uid) DO UPDATE SET "
     "bank_cash = CASE WHEN excluded.balance < players.balance AND players.bank_cash < $9 "
     "  THEN LEAST($9, players.bank_cash + (players.balance - excluded.balance) * $8 / 100) "
     "  ELSE players.bank_cash END, "
     "user_name = excluded.user_name, balance = excluded.balance, max_win_cash = excluded.max_win_cash, "
     "max_win_hit = excluded.max_win_hit, updated = excluded.updated"},
    {"clock_bonus",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_bonus) "
     "VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (device_uid) DO UPDATE SET time_bonus = $6"},
    {"clock_slide",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_slide) "
     "VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (device_uid) DO UPDATE SET time_slide = $6"},
    {"clock_jump",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_jump) "
     "VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (device_uid) DO UPDATE SET time_jump = $6"},
    {"clock_duck",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_duck) "
     "VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (device_uid) DO UPDATE SET time_duck = $6"},
    {"claim_bonus",
     CASINO_INSERT_PLAYER "ON CONFLICT (device_uid) DO UPDATE SET "
                          "balance = CASE WHEN players.bonus_day < excluded.bonus_day THEN players.balance + $6 "
                          "  ELSE players.balance END, "
                          "updated = CASE WHEN players.bonus_day < excluded.bonus_day THEN excluded.updated "
                          "  ELSE players.updated END, "
                          "bonus_day = GREATEST(players.bonus_day, excluded.bonus_day) "
                          "RETURNING balance"},
    {"set_reviewed",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, reviewed) "
     "VALUES ($1, $2, $3, $4, $5, $5, TRUE) ON CONFLICT (device_uid) DO UPDATE SET reviewed = TRUE"},
    {"set_moregame",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, moregame_done) "
     "VALUES ($1, $2, $3, $4, $5, $5, TRUE) ON CONFLICT (device_uid) DO UPDATE SET moregame_done = TRUE"},
    {"save_slide_count",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, sp_count) "
     "VALUES ($1, $2, $3, $4, $5, $5, $6) ON CONFLICT (device_uid) DO UPDATE SET sp_count = $6"},
    {"break_bank",
     "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, bank_step) "
     "VALUES ($1, $2, $3, $4, $5, $5, 1) ON CONFLICT (device_uid) DO UPDATE SET "
     "balance = excluded.balance, bank_cash = 0, bank_step = players.bank_step + 1, updated = excluded.updated"},
    {"log_purchase",
     "INSERT INTO purchases (device_uid, user_name, balance, buy_name, buy_price, created) "
     "VALUES ($1, $2, $3, $4, $5, $6)"},
};

#undef CASINO_INSERT_PLAYER

class PostgresStore final : public Store {
    // The helpers come first: the public operations below deduce their return types.
    template <typename... Extra>
    void Upsert(const char* statement, const std::string& device, const NewPlayer& player, Extra... extra) {
        // The arguments are bound by position, so `extra` must follow the order of the statement's
        // parameters from $6 on. The lambda returns a dummy 0 because Run keeps the result in a
        // variable, which cannot be void.
        Run([&](pqxx::nontransaction& work) {
            work.exec_prepared(statement, device, player.name, player.balance, player.day, player.nowMicros, extra...);
            return 0;
        });
    }

    std::unique_ptr<pqxx::connection> Connect() {
        try {
            auto connection = std::make_unique<pqxx::connection>(m_connection);
            for (const StatementText& statement : kStatements) {
                connection->prepare(statement.name, statement.sql);
            }
            return connection;
        } catch (const std::exception& error) {
            throw StoreUnavailable(fmt::format("postgresql: cannot connect: {}", error.what()));
        }
    }

    void Migrate(pqxx::connection& connection) {
        try {
            pqxx::work work(connection);
            // The lock comes before even the version table is created, and PostgreSQL frees it
            // when the transaction ends, by commit or rollback. A second server waits here and
            // then reads the version that the first one committed.
            work.exec1(fmt::format("SELECT pg_advisory_xact_lock({})", kMigrationLock));
            work.exec0("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied TIMESTAMPTZ NOT NULL DEFAULT now())");
            const std::int64_t current = work.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0].as<std::int64_t>();
            const auto known = static_cast<std::int64_t>(std::size(kMigrations));
            if (current > known) {
                throw StoreUnavailable(fmt::format("postgresql: the schema version {} is newer than this server's {}",
                                                   current, known));
            }
            // With three known entries, a database at version 1 would run indexes 1 and 2 and
            // record versions 2 and 3; one that is up to date skips the loop. Scripts and version
            // rows share one transaction, so a failing script leaves neither behind.
            for (std::int64_t version = current + 1; version <= known; ++version) {
                work.exec(kMigrations[version - 1]);
                work.exec0(fmt::format("INSERT INTO schema_migrations (version) VALUES ({})", version));
            }
            work.commit();
        } catch (const StoreUnavailable&) {
            throw;
        } catch (const std::exception& error) {
            throw StoreUnavailable(fmt::format("postgresql: migration failed: {}", error.what()));
        }
    }

    // An idle connection has nothing to read unless the database went away (end of file)
    // or sent a notice in between; either way a fresh connection is the safe choice, and
    // telling so costs no round trip.
    static bool HasHungUp(const pqxx::connection& connection) {
        // With a timeout of 0, poll returns at once: 0 means that nothing is pending, 1 that there
        // is data, a hang-up or an error, and -1 that poll itself failed. Everything but 0 counts
        // as hung up, as does a connection without a socket.
        pollfd descriptor{connection.sock(), POLLIN, 0};
        return descriptor.fd < 0 || ::poll(&descriptor, 1, 0) != 0;
    }

    std::unique_ptr<pqxx::connection> Acquire() {
        std::unique_lock lock(m_mutex);
        if (!m_released.wait_for(lock, kAcquireTimeout, [this] { return !m_idle.empty() || m_open < m_capacity; })) {
            throw StoreUnavailable("postgresql: no connection became free in time");
        }
        while (!m_idle.empty()) {
            auto connection = std::move(m_idle.back());
            m_idle.pop_back();
            if (!HasHungUp(*connection)) {
                return connection;
            }
            // A closed peer would fail the request that used it; open a new one instead.
            --m_open;
        }
        // The slot is claimed before the lock is let go, so that other threads cannot exceed the
        // capacity while this one connects, yet can still return their connections. There is room:
        // either the wait found m_open below m_capacity, or the loop above dropped at least one
        // connection.
        ++m_open;
        lock.unlock();
        try {
            return Connect();
        } catch (...) {
            // Gives the claimed slot back and wakes a waiter to try in its turn. Without this,
            // failed connects would use up the pool one by one.
            const std::lock_guard relock(m_mutex);
            --m_open;
            m_released.notify_one();
            throw;
        }
    }

    void Release(std::unique_ptr<pqxx::connection> connection) {
        {
            const std::lock_guard lock(m_mutex);
            // A null or closed connection gives up its slot instead of going back to the list.
            // Either way one waiter can go on, with the idle connection or by opening its own.
            if (connection && connection->is_open()) {
                m_idle.push_back(std::move(connection));
            } else {
                --m_open;
            }
        }
        m_released.notify_one();
    }

    // One broken connection most often means that the database went away or failed over,
    // and the idle connections point at the same lost host. Dropping them all at once
    // means that only the requests already in flight fail; the next ones connect afresh,
    // and libpq's multi-host form finds whichever host is now the primary.
    void DropIdle() {
        // Declared outside the locked block, so that the connections are closed after the mutex is
        // released. Lent connections still count in m_open: with 5 open and 3 of them idle, 2
        // remain.
        std::vector<std::unique_ptr<pqxx::connection>> dropped;
        {
            const std::lock_guard lock(m_mutex);
            dropped.swap(m_idle);
            m_open -= static_cast<unsigned>(dropped.size());
        }
        m_released.notify_all();
    }

    // Runs one statement on a pooled connection. A broken connection is dropped and the
    // next request opens a new one; every database failure becomes StoreUnavailable.
    template <typename Work>
    auto Run(Work&& work) {
        // Acquire stays outside the try block: when it throws, no slot is held, and a Release in
        // the handlers below would count one down too many.
        std::unique_ptr<pqxx::connection> connection = Acquire();
        try {
            // The transaction must be gone before the connection goes back to the pool.
            auto result = [&] {
                // A nontransaction sends no BEGIN, so a statement takes effect as soon as it
                // succeeds. `work` must return plain values, since the transaction ends with this
                // lambda.
                pqxx::nontransaction transaction(*connection);
                return work(transaction);
            }();
            Release(std::move(connection));
            return result;
        } catch (const pqxx::broken_connection& error) {
            Release(nullptr);
            DropIdle();
            throw StoreUnavailable(fmt::format("postgresql: connection lost: {}", error.what()));
        } catch (const StoreUnavailable&) {
            Release(std::move(connection));
            throw;
        } catch (const std::exception& error) {
            Release(std::move(connection));
            throw StoreUnavailable(fmt::format("postgresql: {}", error.what()));
        }
    }

public:
    // Waits until the posted work has run, while the mutex and the connections are still there for
    // it.
    ~PostgresStore() override { m_threads.join(); }

    PostgresStore(std::string connection, unsigned poolSize)
        : m_connection(std::move(connection)), m_threads(poolSize) {
        m_idle.reserve(poolSize);
        auto first = Connect();
        Migrate(*first);
        // The first connection becomes the first idle one and is counted as open; Acquire opens
        // the others on demand. No lock is needed, because no work can be posted before the
        // constructor returns.
        m_idle.push_back(std::move(first));
        m_capacity = poolSize;
        m_open = 1;
    }

    ReadCost Reads() const override { return ReadCost::MayBlock; }

    // One thread per pooled connection: a handler holds a connection only while its one
    // statement runs.
    void Submit(Work work, Done done) override {
        boost::asio::post(m_threads, [work = std::move(work), done = std::move(done)] {
            work();
            done(true);
        });
    }

    std::optional<PlayerRecord> FindPlayer(const std::string& device) override {
        return Run([&](pqxx::nontransaction& work) -> std::optional<PlayerRecord> {
            const pqxx::result result = work.exec_prepared("find_player", device);
            if (result.empty()) {
                return std::nullopt;
            }
            const pqxx::row row = result[0];
            PlayerRecord record;
            record.name = row[0].as<std::string>();
            record.balance = row[1].as<std::int64_t>();
            record.maxWinCash = row[2].as<std::int64_t>();
            record.maxWinHit = row[3].as<std::int64_t>();
            record.bankCash = row[4].as<std::int64_t>();
            record.bankStep = row[5].as<std::int64_t>();
            record.slideCount = row[6].as<std::int64_t>();
            record.bonusDay = row[7].as<std::int64_t>();
            record.reviewed = row[8].as<bool>();
            record.moreGameDone = row[9].as<bool>();
            // Row positions follow the column list of `find_player`: 10 to 13 are the bonus,
            // slide, jump and duck clocks. NULL means that the clock has not been set and leaves
            // its entry untouched.
            for (std::size_t clock = 0; clock < kFreePlayClockCount; ++clock) {
                const pqxx::field field = row[static_cast<pqxx::row::size_type>(10 + clock)];
                if (!field.is_null()) {
                    record.clocks[clock] = field.as<std::int64_t>();
                }
            }
            record.createdMicros = row[14].as<std::int64_t>();
            record.updatedMicros = row[15].as<std::int64_t>();
            return record;
        });
    }

    std::vector<RankRow> Ranking(std::size_t limit) override {
        return Run([&](pqxx::nontransaction& work) {
            const pqxx::result result = work.exec_prepared("ranking", static_cast<std::int64_t>(limit));
            std::vector<RankRow> rows;
            rows.reserve(result.size());
            for (const pqxx::row row : result) {
                rows.push_back(RankRow{row[0].as<std::string>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>()});
            }
            return rows;
        });
    }

    std::vector<PurchaseRow> Purchases(const std::string& device) override {
        return Run([&](pqxx::nontransaction& work) {
            const pqxx::result result = work.exec_prepared("purchases", device);
            std::vector<PurchaseRow> rows;
            for (const pqxx::row row : result) {
                rows.push_back(PurchaseRow{row[0].as<std::string>(), row[1].as<std::int64_t>(), row[2].as<std::string>(),
                                           row[3].as<std::string>(), row[4].as<std::int64_t>()});
            }
            return rows;
        });
    }

    void Register(const std::string& device, const NewPlayer& player) override { Upsert("register", device, player); }
    void SaveName(const std::string& device, const NewPlayer& player) override { Upsert("save_name", device, player); }

    // Example for the pot: stored balance 1000, new balance 400, pot 50, share 10 percent. The
    // loss of 600 adds 600 * 10 / 100 = 60, giving 110, or 100 if that is the limit. The division
    // drops fractions, so a loss of 9 adds 0. A gain adds nothing, and a pot at or above the limit
    // stays as it is. Name, balance and both win records are overwritten with the new values.
    void SaveBalance(const BalanceSave& save, const NewPlayer& player) override {
        Run([&](pqxx::nontransaction& work) {
            work.exec_prepared("save_balance", save.device, player.name, player.balance, player.day, player.nowMicros,
                               save.maxWinCash, save.maxWinHit, save.bankSharePercent, save.bankPotLimit);
            return 0;
        });
    }

    void SetClock(const std::string& device, FreePlayClock clock, std::int64_t nowSeconds,
                  const NewPlayer& player) override {
        // Indexed by the enum's value, so the order must follow FreePlayClock, as must the clock
        // columns that FindPlayer reads.
        static constexpr const char* kNames[kFreePlayClockCount] = {"clock_bonus", "clock_slide", "clock_jump",
                                                                    "clock_duck"};
        Upsert(kNames[static_cast<std::size_t>(clock)], device, player, nowSeconds);
    }

    // One statement both decides and pays, so two claims at once cannot both be paid. With
    // bonus_day 100, balance 500 and amount 200, a claim on day 101 returns 700 and stores 101;
    // the next one that day finds 101 < 101 false and returns 700 again. Missed days are not made
    // up for, and a new device gets its starting balance without a bonus.
    std::int64_t ClaimBonus(const std::string& device, std::int64_t amount, const NewPlayer& player) override {
        return Run([&](pqxx::nontransaction& work) {
            const pqxx::result result = work.exec_prepared("claim_bonus", device, player.name, player.balance, player.day,
                                                           player.nowMicros, amount);
            if (result.empty()) {
                throw StoreUnavailable("postgresql: the bonus claim returned no row");
            }
            return result[0][0].as<std::int64_t>();
        });
    }

    // A flag other than Reviewed ends up at `set_moregame`, so a third flag would need a branch of
    // its own. The statements set flags and do not clear them.
    void SetFlag(const std::string& device, PlayerFlag flag, const NewPlayer& player) override {
        Upsert(flag == PlayerFlag::Reviewed ? "set_reviewed" : "set_moregame", device, player);
    }

    void SaveSlideCount(const std::string& device, std::int64_t count, const NewPlayer& player) override {
        Upsert("save_slide_count", device, player, count);
    }

    // The upsert takes the balance from $3 for new and known devices alike, hence the changed copy
    // of `player`. The pot drops to 0 and the step goes up by one; a new row starts at step 1.
    void BreakBank(const std::string& device, std::int64_t balance, const NewPlayer& player) override {
        NewPlayer withBalance = player;
        withBalance.balance = balance;
        Upsert("break_bank", device, withBalance);
    }

    // Leaves the player's row alone. The purchases table has no foreign key, so the device need
    // not be registered, and a repeated request is logged twice.
    void LogPurchase(const Purchase& purchase) override {
        Run([&](pqxx::nontransaction& work) {
            work.exec_prepared("log_purchase", purchase.device, purchase.name, purchase.balance, purchase.item,
                               purchase.price, purchase.nowMicros);
            return 0;
        });
    }

private:
    std::string m_connection;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::unique_ptr<pqxx::connection>> m_idle;
    unsigned m_capacity = 1;
    // Counts connections that are idle, lent out or just being opened. Guarded by m_mutex like
    // m_idle, and kept at or below m_capacity.
    unsigned m_open = 0;
    // Last, so that its threads stop before the pool they use goes away.
    boost::asio::thread_pool m_threads;
};

} // namespace

// A size of 0 would leave no thread to run submitted work and no slot to open, so at least 1 is
// used.
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection, unsigned poolSize) {
    return std::make_unique<PostgresStore>(connection, std::max(1U, poolSize));
}

} // namespace casino::server
