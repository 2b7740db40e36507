/*
 * Keeps player records and a purchase log in one SQLite file. Writes, whether single calls or
 * whole handlers given to Submit, become jobs in a queue; one writer thread runs them in batches,
 * each batch in as few transactions as it can, and answers them after the commit. Reads skip the
 * queue and borrow a connection from a pool, so they see committed data only, even on the writer
 * thread in mid-batch. A third thread copies the write-ahead log back into the database. The
 * constructor opens the writer and migrates before the readers and threads start; the destructor
 * drains the queue before it stops checkpointing.
 */
#include "server/sqlite_store.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

#include <fmt/core.h>
#include <sqlite3.h>

#include "server/sqlite_mutexes.h"

namespace casino::server {

namespace {

// How long a connection keeps retrying a lock held by another one before the call fails with a
// busy error.
constexpr int kBusyTimeoutMilliseconds = 5000;
// The most jobs the writer takes from the queue in one go. It bounds how long the first job of a
// batch waits for its answer, since answers go out after the whole batch.
constexpr std::size_t kMaxBatch = 1024;
// The writer asks for a checkpoint once the log holds this many pages.
constexpr int kCheckpointPages = 1000;

// Each migration runs once, in order, inside its own transaction; the applied version is
// kept in schema_migrations.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
    device_uid     TEXT PRIMARY KEY,
    user_name      TEXT NOT NULL,
    balance        INTEGER NOT NULL,
    max_win_cash   INTEGER NOT NULL DEFAULT 0,
    max_win_hit    INTEGER NOT NULL DEFAULT 0,
    bank_cash      INTEGER NOT NULL DEFAULT 0,
    bank_step      INTEGER NOT NULL DEFAULT 0,
    sp_count       INTEGER NOT NULL DEFAULT 0,
    bonus_day      INTEGER NOT NULL,
    reviewed       INTEGER NOT NULL DEFAULT 0,
    moregame_done  INTEGER NOT NULL DEFAULT 0,
    time_bonus     INTEGER,
    time_slide     INTEGER,
    time_jump      INTEGER,
    time_duck      INTEGER,
    created        INTEGER NOT NULL,
    updated        INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX players_ranking ON players (balance DESC, updated);
CREATE TABLE purchases (
    id          INTEGER PRIMARY KEY,
    device_uid  TEXT NOT NULL,
    user_name   TEXT NOT NULL,
    balance     INTEGER NOT NULL,
    buy_name    TEXT NOT NULL,
    buy_price   TEXT NOT NULL,
    created     INTEGER NOT NULL
);
CREATE INDEX purchases_device ON purchases (device_uid, id);
)sql",
};

// The insert half that every per-device upsert shares: ?1 device, ?2 name, ?3 balance,
// ?4 bonus day, ?5 now (microseconds).
#define CASINO_INSERT_PLAYER                                                                 \
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated) "    \
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5) "

// Each value indexes both kStatementText and a connection's m_statements, so the order here and in
// the text table must change together. The four kSetClock values must also stay adjacent, because
// SetClock adds the clock's number to kSetClockBonus.
enum Statement : std::size_t {
    kFindPlayer,
    kRanking,
    kPurchases,
    kRegister,
    kSaveName,
    kSaveBalance,
    kSetClockBonus,
    kSetClockSlide,
    kSetClockJump,
    kSetClockDuck,
    kClaimBonus,
    kSetReviewed,
    kSetMoreGame,
    kSaveSlideCount,
    kBreakBank,
    kLogPurchase,
    kBegin,
    kCommit,
    kStatementCount,
};

// The ?N numbers are a contract with the code that binds: Query hands out parameters by counting
// up from 1, and BindPlayer fills ?1 to ?5. A new statement needs its enumerator at the same
// position; an entry left out at the end would be a null pointer.
constexpr const char* kStatementText[kStatementCount] = {
    // kFindPlayer
    "SELECT user_name, balance, max_win_cash, max_win_hit, bank_cash, bank_step, sp_count, bonus_day, "
    "reviewed, moregame_done, time_bonus, time_slide, time_jump, time_duck, created, updated "
    "FROM players WHERE device_uid = ?1",
    // kRanking
    "SELECT user_name, balance, updated FROM players ORDER BY balance DESC, updated ASC LIMIT ?1",
    // kPurchases
    "SELECT user_name, balance, buy_name, buy_price, created FROM purchases WHERE device_uid = ?1 ORDER BY id",
    // kRegister: a known device keeps its record, name included; only save_name_only renames.
    CASINO_INSERT_PLAYER "ON CONFLICT (device_uid) DO NOTHING",
    // kSaveName
    CASINO_INSERT_PLAYER "ON CONFLICT (device_uid) DO UPDATE SET user_name = excluded.user_name",
    // kSaveBalance: ?6 max win cash, ?7 max win hit, ?8 share percent, ?9 pot limit.
    // Every right-hand side of an upsert's SET sees the row as it was, so the pot grows
    // from the balance before this save.
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, max_win_cash, "
    "max_win_hit) VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6, ?7) "
    "ON CONFLICT (device_uid) DO UPDATE SET "
    "bank_cash = CASE WHEN excluded.balance < players.balance AND players.bank_cash < ?9 "
    "  THEN MIN(?9, players.bank_cash + (players.balance - excluded.balance) * ?8 / 100) "
    "  ELSE players.bank_cash END, "
    "user_name = excluded.user_name, balance = excluded.balance, max_win_cash = excluded.max_win_cash, "
    "max_win_hit = excluded.max_win_hit, updated = excluded.updated",
    // kSetClock*: ?6 now (seconds)
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_bonus) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6) ON CONFLICT (device_uid) DO UPDATE SET time_bonus = ?6",
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_slide) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6) ON CONFLICT (device_uid) DO UPDATE SET time_slide = ?6",
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_jump) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6) ON CONFLICT (device_uid) DO UPDATE SET time_jump = ?6",
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, time_duck) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6) ON CONFLICT (device_uid) DO UPDATE SET time_duck = ?6",
    // kClaimBonus: ?6 amount
    CASINO_INSERT_PLAYER
    "ON CONFLICT (device_uid) DO UPDATE SET "
    "balance = CASE WHEN players.bonus_day < excluded.bonus_day THEN players.balance + ?6 "
    "  ELSE players.balance END, "
    "updated = CASE WHEN players.bonus_day < excluded.bonus_day THEN excluded.updated "
    "  ELSE players.updated END, "
    "bonus_day = MAX(players.bonus_day, excluded.bonus_day) "
    "RETURNING balance",
    // kSetReviewed
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, reviewed) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT (device_uid) DO UPDATE SET reviewed = 1",
    // kSetMoreGame
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, moregame_done) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT (device_uid) DO UPDATE SET moregame_done = 1",
    // kSaveSlideCount: ?6 count
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, sp_count) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?6) ON CONFLICT (device_uid) DO UPDATE SET sp_count = ?6",
    // kBreakBank: ?3 is the new balance
    "INSERT INTO players (device_uid, user_name, balance, bonus_day, created, updated, bank_step) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 1) ON CONFLICT (device_uid) DO UPDATE SET "
    "balance = excluded.balance, bank_cash = 0, bank_step = players.bank_step + 1, updated = excluded.updated",
    // kLogPurchase
    "INSERT INTO purchases (device_uid, user_name, balance, buy_name, buy_price, created) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    // kBegin and kCommit frame every batch of writes; prepared once, they are not parsed
    // again for every batch on the writer thread, which every write waits for.
    "BEGIN IMMEDIATE",
    // kCommit
    "COMMIT",
};

#undef CASINO_INSERT_PLAYER

// Reads the connection's latest error text, so it has to be called before anything else runs on
// that connection.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw StoreUnavailable(fmt::format("sqlite: {}: {}", what, db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// One connection with its prepared statements.
class Connection {
public:
    // The writer may create the file and switches it to WAL mode; a reader expects the file to
    // exist, so the writer has to be opened first.
    enum class Role { Writer, Reader };

    Connection(const std::filesystem::path& file, Role role) {
        // NOMUTEX leaves out SQLite's own lock on the connection, so the caller must keep it to
        // one thread at a time: the writer by having one thread, the readers by their slot's
        // mutex.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (role == Role::Writer ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            const std::string message = fmt::format("sqlite: cannot open {}: {}", file.string(),
                                                    m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
            // A failed open can still hand back a handle, which holds the error text and has to be
            // closed. The message was copied above because closing frees it.
            sqlite3_close(m_db);
            m_db = nullptr;
            throw StoreUnavailable(message);
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
        sqlite3_extended_result_codes(m_db, 1);
        if (role == Role::Writer) {
            // WAL mode is stored in the database file, so connections opened later find it there.
            // It lets readers go on while the writer commits.
            Execute("PRAGMA journal_mode = WAL");
        }
        // In WAL mode this level syncs at checkpoints and not at each commit. A power cut can lose
        // the latest commits but leaves the database consistent. The setting belongs to the
        // connection, so each one makes it.
        Execute("PRAGMA synchronous = NORMAL");
        if (role == Role::Reader) {
            // Refuses statements that change data, yet still allows a checkpoint, which is why the
            // checkpoint thread can use a Reader connection.
            Execute("PRAGMA query_only = 1");
            // Reads straight from the mapped file instead of copying pages.
            Execute("PRAGMA mmap_size = 268435456");
        }
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ~Connection() {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // any. Slots never prepared are null, which sqlite3_finalize accepts.
        for (sqlite3_stmt* statement : m_statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(m_db);
    }

    sqlite3* Handle() const { return m_db; }

    // Runs all the statements in the text in turn and stops at the first error; a migration relies
    // on this to hold several. Rows that come back are dropped.
    void Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : sqlite3_errmsg(m_db);
            sqlite3_free(message);
            throw StoreUnavailable(fmt::format("sqlite: {}", text));
        }
    }

    // The statement, reset and with its bindings cleared, ready to bind.
    sqlite3_stmt* Prepared(Statement id) {
        // A reference into the cache, so preparing fills the slot and later calls reuse it. The
        // reset and the clearing are done by the destructor of the Query that used it last, so two
        // Query objects for one statement must not be alive on the same connection. A failed
        // prepare leaves the slot null and the next call tries again.
        sqlite3_stmt*& statement = m_statements[id];
        if (statement == nullptr) {
            if (sqlite3_prepare_v3(m_db, kStatementText[id], -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
                SQLITE_OK) {
                Fail(m_db, "prepare");
            }
        }
        return statement;
    }

private:
    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> m_statements{};
};

// Binds parameters in order, steps and resets the statement when it goes out of scope.
class Query {
public:
    Query(Connection& connection, Statement id) : m_db(connection.Handle()), m_statement(connection.Prepared(id)) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // Resetting ends the statement's hold on its read snapshot, and clearing the bindings drops
    // pointers into the caller's strings before those go away. The reset repeats an error that
    // Step has already thrown, so its result is not looked at.
    ~Query() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

    Query& Bind(std::int64_t value) {
        // SQLite numbers parameters from 1, hence the increment before use: the first Bind fills
        // ?1.
        Check(sqlite3_bind_int64(m_statement, ++m_next, value));
        return *this;
    }
    Query& Bind(const std::string& value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must outlive
        // the Query. Passing a temporary would leave the statement reading freed memory.
        Check(sqlite3_bind_text(m_statement, ++m_next, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
        return *this;
    }
    // Fills ?1 to ?5 in the order the upserts share, so the next Bind lands on ?6. Call it first
    // on a fresh Query.
    Query& BindPlayer(const std::string& device, const NewPlayer& player) {
        return Bind(device).Bind(player.name).Bind(player.balance).Bind(player.day).Bind(player.nowMicros);
    }

    // True while there is a row.
    bool Step() {
        const int status = sqlite3_step(m_statement);
        if (status == SQLITE_ROW) {
            return true;
        }
        if (status == SQLITE_DONE) {
            return false;
        }
        Fail(m_db, "step");
    }
    // Steps to the end and drops the rows. Writes need at least one step to take effect, and an
    // error on the way is thrown by Step.
    void Run() {
        while (Step()) {
        }
    }

    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    // Tells a column that was never set from one that holds 0, which Integer would both return as
    // 0.
    std::optional<std::int64_t> OptionalInteger(int column) const {
        if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) {
            return std::nullopt;
        }
        return Integer(column);
    }
    std::string Text(int column) const {
        // The text is fetched before its size because the fetch may convert the value, and the
        // size must be that of the converted text. Using the size keeps embedded zero bytes; NULL
        // becomes an empty string.
        const auto* text = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return text == nullptr ? std::string{} : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }

private:
    void Check(int status) const {
        if (status != SQLITE_OK) {
            Fail(m_db, "bind");
        }
    }

    sqlite3* m_db;
    sqlite3_stmt* m_statement;
    // The number of the parameter bound last; 0 before the first.
    int m_next = 0;
};

// Three kinds of connection work on the file: m_writer, used by the writer thread once the
// constructor is done; the reader slots, lent out one call at a time; and one owned by the
// checkpoint thread.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::filesystem::path& file) : m_file(file), m_writer(file, Connection::Role::Writer) {
        // Has to finish before the readers open and the threads start, so that nobody meets a
        // half-made schema and m_writer still has a single user.
        Migrate();
        // Twice the hardware threads but at least four: 8 threads give 16 readers, while 1 gives 2
        // and is raised to 4. The floor also covers hardware_concurrency returning 0 when it
        // cannot tell.
        const unsigned readers = std::max(4U, std::thread::hardware_concurrency() * 2);
        m_readers.reserve(readers);
        for (unsigned index = 0; index < readers; ++index) {
            m_readers.push_back(std::make_unique<ReaderSlot>(file));
        }
        // Checkpoints run on their own thread and connection, so that the writer never
        // waits for one (a checkpoint is where SQLite syncs the database file).
        sqlite3_wal_autocheckpoint(m_writer.Handle(), 0);
        // Must come after the autocheckpoint call, which works through the same hook and would
        // remove this one.
        sqlite3_wal_hook(m_writer.Handle(), &SqliteStore::OnWalCommit, this);
        m_checkpointer = std::thread([this, file] { CheckpointLoop(file); });
        m_thread = std::thread([this] { WriterLoop(); });
    }

    ~SqliteStore() override {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        // The writer leaves its loop only when the queue is empty, so jobs already queued are
        // still run and answered before this returns. The checkpoint thread is stopped afterwards,
        // as these last commits may still signal it.
        m_thread.join();
        {
            const std::lock_guard lock(m_checkpointMutex);
            m_checkpointStopping = true;
        }
        m_checkpointWake.notify_one();
        m_checkpointer.join();
        // With both threads joined, this thread alone uses m_writer. The hook is removed because
        // it holds a pointer to this object, then the log is copied into the database and cut to
        // zero length.
        sqlite3_wal_hook(m_writer.Handle(), nullptr, nullptr);
        sqlite3_wal_checkpoint_v2(m_writer.Handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    // Returns at once; both functions run later on the writer thread, so slow work in either holds
    // up the other writes. The work takes no connection: store calls it makes reach Write, which
    // recognises the thread and joins the open transaction. done gets true only after the commit.
    void Submit(Work work, Done done) override {
        Enqueue(new Job{[work = std::move(work)](Connection&) { work(); },
                        [done = std::move(done)](std::exception_ptr error) { done(error == nullptr); }});
    }

    ReadCost Reads() const override { return ReadCost::Quick; }

    std::optional<PlayerRecord> FindPlayer(const std::string& device) override {
        // The column numbers follow the SELECT list of kFindPlayer, so a column added there in the
        // middle shifts every number after it. An unknown device gives nullopt.
        return Read([&device](Connection& connection) -> std::optional<PlayerRecord> {
            Query query(connection, kFindPlayer);
            query.Bind(device);
            if (!query.Step()) {
                return std::nullopt;
            }
            PlayerRecord record;
            record.name = query.Text(0);
            record.balance = query.Integer(1);
            record.maxWinCash = query.Integer(2);
            record.maxWinHit = query.Integer(3);
            record.bankCash = query.Integer(4);
            record.bankStep = query.Integer(5);
            record.slideCount = query.Integer(6);
            record.bonusDay = query.Integer(7);
            record.reviewed = query.Integer(8) != 0;
            record.moreGameDone = query.Integer(9) != 0;
            // The clock columns sit at 10 to 13 in the order of the clock numbers: clock 2 reads
            // column 12, time_jump. The fixed 14 and 15 below depend on there being four.
            for (std::size_t clock = 0; clock < kFreePlayClockCount; ++clock) {
                record.clocks[clock] = query.OptionalInteger(10 + static_cast<int>(clock));
            }
            record.createdMicros = query.Integer(14);
            record.updatedMicros = query.Integer(15);
            return record;
        });
    }

    std::vector<RankRow> Ranking(std::size_t limit) override {
        return Read([limit](Connection& connection) {
            std::vector<RankRow> rows;
            // Takes room for limit rows up front, even if the table holds fewer, so limit should
            // stay modest.
            rows.reserve(limit);
            // The players_ranking index holds the same order, so SQLite can stop after limit rows
            // without sorting the table. Of two players with equal balances, the one updated
            // earlier comes first.
            Query query(connection, kRanking);
            query.Bind(static_cast<std::int64_t>(limit));
            while (query.Step()) {
                rows.push_back(RankRow{query.Text(0), query.Integer(1), query.Integer(2)});
            }
            return rows;
        });
    }

    std::vector<PurchaseRow> Purchases(const std::string& device) override {
        return Read([&device](Connection& connection) {
            std::vector<PurchaseRow> rows;
            Query query(connection, kPurchases);
            query.Bind(device);
            while (query.Step()) {
                rows.push_back(PurchaseRow{query.Text(0), query.Integer(1), query.Text(2), query.Text(3), query.Integer(4)});
            }
            return rows;
        });
    }

    void Register(const std::string& device, const NewPlayer& player) override {
        // The temporary Query lives until the end of the full expression, so the statement is
        // reset and unbound before the next job can use it.
        Write([&](Connection& connection) { Query(connection, kRegister).BindPlayer(device, player).Run(); });
    }

    void SaveName(const std::string& device, const NewPlayer& player) override {
        // On a known device only the name changes; the balance and the update time stay, and so
        // does the place in the ranking.
        Write([&](Connection& connection) { Query(connection, kSaveName).BindPlayer(device, player).Run(); });
    }

    void SaveBalance(const BalanceSave& save, const NewPlayer& player) override {
        Write([&](Connection& connection) {
            // Only a drop in balance feeds the pot. From 1000 down to 400 with a share of 10
            // percent adds 600 * 10 / 100 = 60, so a pot of 100 becomes 160, or the limit if that
            // is lower. The division rounds down: a loss of 5 adds nothing. A device's first save
            // only inserts the row, with an empty pot.
            Query query(connection, kSaveBalance);
            query.BindPlayer(save.device, player)
                .Bind(save.maxWinCash)
                .Bind(save.maxWinHit)
                .Bind(save.bankSharePercent)
                .Bind(save.bankPotLimit)
                .Run();
        });
    }

    void SetClock(const std::string& device, FreePlayClock clock, std::int64_t nowSeconds,
                  const NewPlayer& player) override {
        // Clock 0 gives kSetClockBonus and clock 3 kSetClockDuck, the same order in which
        // FindPlayer reads the columns.
        const Statement id = static_cast<Statement>(kSetClockBonus + static_cast<std::size_t>(clock));
        Write([&](Connection& connection) { Query(connection, id).BindPlayer(device, player).Bind(nowSeconds).Run(); });
    }

    std::int64_t ClaimBonus(const std::string& device, std::int64_t amount, const NewPlayer& player) override {
        std::int64_t balance = 0;
        Write([&](Connection& connection) {
            // The day check and the payment are one statement, so a repeated claim cannot pay
            // twice. With balance 500 and bonus day 10, a claim of 100 on day 11 returns 600;
            // another on day 11 returns 600 again. A new device gets a row with its starting
            // balance, without the amount.
            Query query(connection, kClaimBonus);
            query.BindPlayer(device, player).Bind(amount);
            if (!query.Step()) {
                throw StoreUnavailable("sqlite: the bonus claim returned no row");
            }
            balance = query.Integer(0);
            // Steps on to the end, so that the statement completes and an error there reaches the
            // caller.
            query.Run();
        });
        return balance;
    }

    void SetFlag(const std::string& device, PlayerFlag flag, const NewPlayer& player) override {
        // Flags can only be set. An unknown device gets a new row with the flag already on.
        const Statement id = flag == PlayerFlag::Reviewed ? kSetReviewed : kSetMoreGame;
        Write([&](Connection& connection) { Query(connection, id).BindPlayer(device, player).Run(); });
    }

    void SaveSlideCount(const std::string& device, std::int64_t count, const NewPlayer& player) override {
        Write([&](Connection& connection) {
            Query(connection, kSaveSlideCount).BindPlayer(device, player).Bind(count).Run();
        });
    }

    void BreakBank(const std::string& device, std::int64_t balance, const NewPlayer& player) override {
        // The shared insert takes the balance from ?3, so the new balance travels in a copy of the
        // player. The same statement empties the pot and adds one to bank_step, which starts at 1
        // if the row is new.
        NewPlayer withBalance = player;
        withBalance.balance = balance;
        Write([&](Connection& connection) { Query(connection, kBreakBank).BindPlayer(device, withBalance).Run(); });
    }

    void LogPurchase(const Purchase& purchase) override {
        Write([&](Connection& connection) {
            // Binds its six parameters itself because the order differs from BindPlayer's. Each
            // call adds a row, and the player's own record is not touched.
            Query(connection, kLogPurchase)
                .Bind(purchase.device)
                .Bind(purchase.name)
                .Bind(purchase.balance)
                .Bind(purchase.item)
                .Bind(purchase.price)
                .Bind(purchase.nowMicros)
                .Run();
        });
    }

private:
    // The mutex must be held for as long as the connection or a statement of it is in use. Slots
    // live behind unique_ptr because neither member can be moved.
    struct ReaderSlot {
        explicit ReaderSlot(const std::filesystem::path& file) : connection(file, Connection::Role::Reader) {}
        std::mutex mutex;
        Connection connection;
    };

    // One write, or one request handler that writes. finish receives the write's error,
    // or nullptr once the transaction that holds it has committed.
    struct Job {
        // Runs on the writer thread inside the batch's transaction, so it must not begin or commit
        // one itself.
        std::function<void(Connection&)> work;
        std::function<void(std::exception_ptr)> finish;
    };

    void Migrate() {
        m_writer.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied INTEGER NOT NULL)");
        // Stays 0 on a fresh database, where COALESCE turns the missing maximum into 0.
        std::int64_t current = 0;
        {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(m_writer.Handle(), "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", -1,
                                   &statement, nullptr) != SQLITE_OK) {
                Fail(m_writer.Handle(), "prepare");
            }
            if (sqlite3_step(statement) == SQLITE_ROW) {
                current = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        // The schema version is the count of migrations applied, so new ones go at the end;
        // editing an old one has no effect on databases that already ran it. A newer schema is
        // refused, since these statements may not fit it.
        const auto known = static_cast<std::int64_t>(std::size(kMigrations));
        if (current > known) {
            throw StoreUnavailable(fmt::format(
                "sqlite: {} has schema version {}, newer than this server's {}", m_file.string(), current, known));
        }
        for (std::int64_t version = current + 1; version <= known; ++version) {
            m_writer.Execute("BEGIN IMMEDIATE");
            try {
                // The schema change and its version row commit together, so a crash leaves both or
                // neither and the next start carries on from there. Version 1 is entry 0, hence
                // the minus one.
                m_writer.Execute(kMigrations[version - 1]);
                m_writer.Execute(fmt::format("INSERT INTO schema_migrations (version, applied) VALUES ({}, strftime('%s','now'))",
                                             version)
                                     .c_str());
                m_writer.Execute("COMMIT");
            } catch (...) {
                // Goes around Execute so that a failing rollback, for instance when SQLite has
                // already rolled back, cannot replace the error being rethrown.
                sqlite3_exec(m_writer.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }

    // Tries each slot once without waiting, from the thread's home slot onwards, and waits for the
    // home slot only if all are busy. With 16 slots, thread number 18 starts at 2, goes up to 15
    // and wraps to 0 and 1. The lock covers the whole of work, so its Query is gone before another
    // thread gets the connection; results must hold copies and no pointers into SQLite.
    template <typename Work>
    std::invoke_result_t<Work&, Connection&> Read(Work&& work) {
        // Each thread starts at a slot of its own (numbered as threads first read), so that
        // threads rarely meet on one mutex.
        static std::atomic<std::size_t> s_threads{0};
        // Only a starting point: the slot's mutex does the protecting, so it does not matter if
        // two threads share a home.
        thread_local const std::size_t t_thread = s_threads++;
        const std::size_t count = m_readers.size();
        const std::size_t home = t_thread % count;
        for (std::size_t offset = 0; offset < count; ++offset) {
            ReaderSlot& slot = *m_readers[(home + offset) % count];
            std::unique_lock lock(slot.mutex, std::try_to_lock);
            if (lock.owns_lock()) {
                return work(slot.connection);
            }
        }
        ReaderSlot& slot = *m_readers[home];
        const std::lock_guard lock(slot.mutex);
        return work(slot.connection);
    }

    // Runs one write statement. On the writer thread (a handler given to Submit) it runs
    // at once inside the batch transaction; elsewhere it waits for its batch to commit.
    void Write(const std::function<void(Connection&)>& work) {
        // Queuing here would wait forever, as this very thread runs the queue. The test is against
        // this store, so the writer thread of another store queues like any other caller. An error
        // goes straight up through the handler.
        if (t_activeWriter == this) {
            work(m_writer);
            return;
        }
        std::promise<void> promise;
        std::future<void> done = promise.get_future();
        // The job refers to the promise and, through work, to the caller's arguments, all on this
        // thread's stack. That holds because get below does not return until finish has run; it
        // also rethrows the write's error here.
        Enqueue(new Job{work, [&promise](std::exception_ptr error) {
                            if (error) {
                                promise.set_exception(error);
                            } else {
                                promise.set_value();
                            }
                        }});
        done.get();
    }

    // Takes ownership of the job; WriterLoop deletes it after it has been answered.
    void Enqueue(Job* job) {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(job);
            // Only a sleeping writer needs a wake-up; a busy one takes the queue when its
            // batch is done.
            wake = m_writerSleeping;
            // Cleared by the first caller to see it set, so when several enqueue while the writer
            // wakes, only one pays for the notification.
            m_writerSleeping = false;
        }
        if (wake) {
            m_wake.notify_one();
        }
    }

    // Called on the writer thread after each commit, with the number of pages now in the log: 999
    // does nothing, 1000 signals. It only signals, to keep commits short, and returns SQLITE_OK
    // because another value would be reported as an error of the commit.
    static int OnWalCommit(void* context, sqlite3*, const char*, int pages) {
        auto* store = static_cast<SqliteStore*>(context);
        if (pages >= kCheckpointPages) {
            store->m_checkpointWake.notify_one();
        }
        return SQLITE_OK;
    }

    void CheckpointLoop(const std::filesystem::path& file) {
        std::unique_ptr<Connection> connection;
        std::unique_lock lock(m_checkpointMutex);
        while (!m_checkpointStopping) {
            // Has no condition, so any wake-up leads to a checkpoint. The timeout brings one about
            // every second even when the log is short, and makes up for a signal sent while this
            // thread was busy.
            m_checkpointWake.wait_for(lock, std::chrono::seconds(1));
            if (m_checkpointStopping) {
                break;
            }
            // Released during the checkpoint, so the destructor can set the stop flag meanwhile;
            // the flag is tested again under the lock.
            lock.unlock();
            try {
                if (!connection) {
                    connection = std::make_unique<Connection>(file, Connection::Role::Reader);
                }
                // A passive checkpoint copies what it can without waiting for readers or the
                // writer. Whatever remains is left to a later round, so the result is not needed.
                sqlite3_wal_checkpoint_v2(connection->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            } catch (const StoreUnavailable&) {
                connection.reset(); // tried again on the next round
            }
            lock.lock();
        }
    }

    void WriterLoop() {
        // Marks the thread, so that Write calls made by handlers run directly.
        t_activeWriter = this;
        std::vector<Job*> batch;
        batch.reserve(kMaxBatch);
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                // Tested in a loop because a wait may end without a signal. The sleeping flag is
                // set under the lock, so a job queued after the test is sure to see it and wake
                // the writer.
                while (!m_stopping && m_queue.empty()) {
                    m_writerSleeping = true;
                    m_wake.wait(lock);
                }
                m_writerSleeping = false;
                // Only reached with an empty queue when stopping, so stopping never drops jobs.
                if (m_queue.empty()) {
                    return;
                }
                // Jobs keep their order. With 1500 waiting, the first 1024 form this batch and the
                // other 476 the next.
                while (!m_queue.empty() && batch.size() < kMaxBatch) {
                    batch.push_back(m_queue.front());
                    m_queue.pop_front();
                }
            }
            CommitBatch(batch);
            for (Job* job : batch) {
                delete job;
            }
            batch.clear();
        }
    }

    // Runs the waiting writes in as few transactions as possible and answers each only
    // after its transaction has committed. A write that fails is answered with its error
    // and has changed nothing (each is one statement). When a failure takes the whole
    // transaction with it, the writes before it in that transaction fail too, and the
    // rest go on in a new transaction.
    void CommitBatch(const std::vector<Job*>& batch) {
        // A null entry means success; the entries are filled in as the outcomes become known and
        // handed out at the end.
        std::vector<std::exception_ptr> errors(batch.size());
        std::size_t next = 0;
        while (next < batch.size()) {
            const std::size_t first = next;
            try {
                Query(m_writer, kBegin).Run();
            } catch (...) {
                // Without a transaction nothing more can run, so this job and all after it get the
                // error. Jobs from an earlier transaction of the batch keep their results.
                for (std::size_t index = first; index < batch.size(); ++index) {
                    errors[index] = std::current_exception();
                }
                break;
            }
            bool lost = false;
            for (; next < batch.size() && !lost; ++next) {
                try {
                    batch[next]->work(m_writer);
                } catch (...) {
                    errors[next] = std::current_exception();
                }
                // Autocommit is back on only when no transaction is open: some errors, such as a
                // full disk, can make SQLite roll back by itself. Without this check the following
                // writes would each commit on their own.
                if (sqlite3_get_autocommit(m_writer.Handle()) != 0) {
                    lost = true;
                    const std::exception_ptr reason =
                        errors[next] ? errors[next]
                                     : std::make_exception_ptr(StoreUnavailable("sqlite: the transaction was rolled back"));
                    // If a transaction began at job 0 and was lost at job 2, jobs 0 to 2 fail,
                    // even those that had succeeded. The loop still moves next to 3, where the new
                    // transaction starts.
                    for (std::size_t index = first; index <= next; ++index) {
                        errors[index] = reason;
                    }
                }
            }
            if (lost) {
                continue;
            }
            try {
                Query(m_writer, kCommit).Run();
            } catch (...) {
                const std::exception_ptr reason = std::current_exception();
                // A failed COMMIT can leave the transaction open, and the next BEGIN would then
                // fail.
                sqlite3_exec(m_writer.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                for (std::size_t index = first; index < next; ++index) {
                    errors[index] = reason;
                }
            }
        }
        // Answers wait until the whole batch is settled and go out in queue order, on this thread
        // and with no lock held.
        for (std::size_t index = 0; index < batch.size(); ++index) {
            batch[index]->finish(errors[index]);
        }
    }

    std::filesystem::path m_file;
    // Declared before the readers, so it is opened first and closed last.
    Connection m_writer;
    // Filled by the constructor and unchanged afterwards, so Read walks it without a lock.
    std::vector<std::unique_ptr<ReaderSlot>> m_readers;
    // Guards m_queue, m_stopping and m_writerSleeping.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    bool m_writerSleeping = false;
    std::thread m_thread;
    // Guards m_checkpointStopping only; the checkpoint itself runs without it.
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointWake;
    bool m_checkpointStopping = false;
    std::thread m_checkpointer;

    // The store whose writer loop runs on the current thread, null on other threads.
    static thread_local SqliteStore* t_activeWriter;
};

thread_local SqliteStore* SqliteStore::t_activeWriter = nullptr;

} // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file) {
    // Every connection is used by one thread at a time, so SQLite's own mutexes only cost;
    // and its memory statistics take a process-wide lock on every allocation. The mutexes
    // it still needs, around what the connections to one file share, spin before they
    // sleep. All must be set before SQLite initialises (later calls are refused,
    // harmlessly).
    static std::once_flag configured;
    std::call_once(configured, [] {
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        UseSpinningSqliteMutexes();
    });
    if (file.has_parent_path()) {
        std::error_code ignored;
        // A failure here is left to the open that follows, which reports a missing directory as
        // StoreUnavailable. A bare file name has no parent and skips this step.
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    return std::make_unique<SqliteStore>(file);
}

} // namespace casino::server
