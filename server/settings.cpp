/*
 * Reads a TOML file over a set of defaults and hands the live part of the result to request
 * threads. Loading goes through a reader that looks up one key at a time, checks its type and
 * range, and throws with the file, section and key if a value does not fit. The second half
 * publishes settings as immutable snapshots. A replacement swaps the shared pointer and stores a
 * new generation number, and a thread takes the lock only when that number differs from the one it
 * cached.
 */
#include "server/settings.h"

#include <limits>
#include <stdexcept>

#include <fmt/core.h>
#include <toml++/toml.h>

namespace casino::server {

namespace {

// In the typed readers an absent key leaves the target as it was, which is how defaults survive.
// The target is written only after the value has passed its checks.
class Reader {
public:
    Reader(const std::filesystem::path& file, const toml::table& root) : m_file(file), m_root(root) {}

    // A missing section, or a name that holds something other than a table, counts as an absent
    // key and not as an error.
    const toml::node* Find(std::string_view section, std::string_view key) const {
        const toml::table* table = m_root[section].as_table();
        if (table == nullptr) {
            return nullptr;
        }
        return table->get(key);
    }

    // The noreturn mark matters: callers go on to dereference the checked value with no else
    // branch.
    [[noreturn]] void Fail(std::string_view section, std::string_view key, std::string_view what) const {
        throw std::runtime_error(fmt::format("{}: [{}] {}: {}", m_file.string(), section, key, what));
    }

    // Both bounds are inclusive. A default that stays in place because the key is absent is not
    // checked against them.
    void Integer(std::string_view section, std::string_view key, std::int64_t low, std::int64_t high,
                 std::int64_t& target) const {
        const toml::node* node = Find(section, key);
        if (node == nullptr) {
            return;
        }
        const std::optional<std::int64_t> value = node->value<std::int64_t>();
        // The type is tested as well because value() also converts losslessly, so 5.0 would
        // otherwise pass as 5.
        if (!node->is_integer() || !value) {
            Fail(section, key, "must be an integer");
        }
        if (*value < low || *value > high) {
            Fail(section, key, fmt::format("must be between {} and {}", low, high));
        }
        target = *value;
    }

    // The value goes through 64 bits so that the range check comes before the narrowing. A direct
    // cast would turn -1 into 4294967295.
    void Unsigned(std::string_view section, std::string_view key, unsigned high, unsigned& target) const {
        std::int64_t value = target;
        Integer(section, key, 0, high, value);
        target = static_cast<unsigned>(value);
    }

    void Seconds(std::string_view section, std::string_view key, std::chrono::seconds& target) const {
        std::int64_t value = target.count();
        Integer(section, key, 1, 3600, value);
        target = std::chrono::seconds(value);
    }

    void Real(std::string_view section, std::string_view key, double low, double high, double& target) const {
        const toml::node* node = Find(section, key);
        if (node == nullptr) {
            return;
        }
        // Integers count as numbers here, so a rate may be written 20 as well as 20.0.
        if (!node->is_number()) {
            Fail(section, key, "must be a number");
        }
        const double value = node->value<double>().value_or(0.0);
        // The condition is negated on purpose: TOML allows nan, which fails both comparisons and
        // is therefore refused. Testing value < low || value > high would let it through.
        if (!(value >= low && value <= high)) {
            Fail(section, key, fmt::format("must be between {} and {}", low, high));
        }
        target = value;
    }

    void Boolean(std::string_view section, std::string_view key, bool& target) const {
        const toml::node* node = Find(section, key);
        if (node == nullptr) {
            return;
        }
        if (!node->is_boolean()) {
            Fail(section, key, "must be true or false");
        }
        target = node->value<bool>().value_or(target);
    }

    void Text(std::string_view section, std::string_view key, std::string& target) const {
        const toml::node* node = Find(section, key);
        if (node == nullptr) {
            return;
        }
        if (!node->is_string()) {
            Fail(section, key, "must be a string");
        }
        target = node->value<std::string>().value_or(target);
    }

    // A moment is either seconds since the epoch or a TOML offset date-time.
    void Moment(std::string_view section, std::string_view key, std::int64_t& target) const {
        const toml::node* node = Find(section, key);
        if (node == nullptr) {
            return;
        }
        if (node->is_integer()) {
            // The int64_t{4} factor makes the multiplication 64-bit; in 32 bits it would overflow.
            // The bound is 8589934588.
            Integer(section, key, 0, std::numeric_limits<std::int32_t>::max() * std::int64_t{4}, target);
            return;
        }
        const toml::date_time* moment = node->as_date_time() ? &node->as_date_time()->get() : nullptr;
        // A date-time without an offset is refused, since it does not name one instant.
        if (moment == nullptr || !moment->offset) {
            Fail(section, key, "must be seconds since 1970 or a date-time with an offset");
        }
        const int year = moment->date.year;
        const unsigned month = moment->date.month;
        const unsigned day = moment->date.day;
        // Days since 1970-01-01 of the civil date (proleptic Gregorian calendar), counted in
        // 400-year eras that start on 1 March.
        const int shiftedYear = year - (month <= 2 ? 1 : 0);
        // Division truncates toward zero, so negative years are shifted first to round down.
        // January of year 0 has shifted year -1, which gives era -1 and year of era 399.
        const int era = (shiftedYear >= 0 ? shiftedYear : shiftedYear - 399) / 400;
        const unsigned yearOfEra = static_cast<unsigned>(shiftedYear - era * 400);
        // Adding -3U wraps around to a subtraction of 3, so March is month 0 and February month
        // 11, which puts the leap day last. For 2024-03-01 this is day 0 of year 24 in era 5; the
        // day of the era is 8766, and 730485 + 8766 - 719468 gives 19783 days.
        const unsigned dayOfYear = (153 * (month + (month > 2 ? -3U : 9U)) + 2) / 5 + day - 1;
        const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        const std::int64_t days = std::int64_t{era} * 146097 + std::int64_t{dayOfEra} - 719468;
        // The offset is subtracted to reach UTC: 12:00 at +02:00 becomes 10:00. Fractions of a
        // second are dropped.
        target = days * kSecondsPerDayForSettings + moment->time.hour * 3600 + moment->time.minute * 60 +
                 moment->time.second - std::int64_t{moment->offset->minutes} * 60;
    }

private:
    static constexpr std::int64_t kSecondsPerDayForSettings = 86'400;
    // Both members are references, so the path and the table must outlive the reader.
    const std::filesystem::path& m_file;
    const toml::table& m_root;
};

} // namespace

// Works on its own copy of the settings, so a throw halfway leaves the caller with no partly
// loaded result. The data directory is not read from the file and keeps the value passed in.
Settings LoadSettingsFile(const std::filesystem::path& file, Settings settings) {
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        throw std::runtime_error(fmt::format("{}:{}:{}: {}", file.string(), error.source().begin.line,
                                             error.source().begin.column, error.description()));
    }
    const Reader read(file, root);

    StartSettings& start = settings.start;
    read.Text("server", "listen", start.listen);
    read.Text("server", "database", start.database);
    std::string pictures;
    read.Text("server", "pictures", pictures);
    if (!pictures.empty()) {
        start.pictures = std::filesystem::path(pictures);
    }
    read.Unsigned("server", "threads", 1024, start.ioThreads);
    read.Unsigned("server", "database_pool", 256, start.databasePool);
    // Unsigned accepts 0, so keys that need at least 1 are tested afterwards. This also catches a
    // 0 that came from the defaults.
    if (start.databasePool == 0) {
        read.Fail("server", "database_pool", "must be at least 1");
    }
    read.Seconds("server", "read_timeout_seconds", start.readTimeout);
    read.Seconds("server", "idle_timeout_seconds", start.idleTimeout);
    read.Seconds("server", "first_byte_timeout_seconds", start.firstByteTimeout);
    read.Unsigned("server", "max_connections_per_address", 1'000'000, start.maxConnectionsPerAddress);
    if (start.maxConnectionsPerAddress == 0) {
        read.Fail("server", "max_connections_per_address", "must be at least 1");
    }

    RateLimitSettings& rate = settings.live.rateLimit;
    read.Real("rate_limit", "requests_per_second", 0.0, 1e9, rate.requestsPerSecond);
    read.Real("rate_limit", "burst", 1.0, 1e9, rate.burst);

    LogSettings& log = settings.live.log;
    read.Boolean("log", "access", log.access);
    // A local of type unsigned is used because the reader takes an unsigned reference, while the
    // field is a uint32_t.
    unsigned lines = log.accessLinesPerSecond;
    read.Unsigned("log", "access_lines_per_second", 10'000'000, lines);
    if (lines == 0) {
        read.Fail("log", "access_lines_per_second", "must be at least 1 (turn the lines off with access = false)");
    }
    log.accessLinesPerSecond = lines;

    GameSettings& game = settings.live.game;
    read.Integer("player", "starting_balance", 0, kMaxMoney, game.startingBalance);
    read.Integer("bonus", "daily_amount", 0, 1'000'000'000'000, game.dailyBonus);
    read.Boolean("review", "offer", game.offerReview);
    read.Integer("review", "after_days", 0, 36'500, game.reviewAfterDays);
    read.Integer("moregame", "mode", 0, 2, game.moreGameMode);
    read.Text("moregame", "url", game.moreGameUrl);
    read.Integer("bank", "share_percent", 0, 100, game.bankSharePercent);
    read.Integer("bank", "pot_limit", 0, kMaxMoney, game.bankPotLimit);

    SystemInfoSettings& system = settings.live.system;
    read.Text("system", "version", system.version);
    read.Integer("system", "notice", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), system.notice);
    for (std::size_t index = 0; index < system.rates.size(); ++index) {
        // Key names count from 1 and the array from 0, so rate1 fills rates[0].
        read.Integer("system", fmt::format("rate{}", index + 1), std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), system.rates[index]);
    }
    read.Integer("system", "sale1", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), system.sale1);
    read.Moment("system", "sale_end", system.saleEnd);
    return settings;
}

namespace {

// Numbers are handed out from 1, so the 0 in a fresh thread cache matches no holder.
std::atomic<std::uint64_t> g_generations{0};

struct CachedSettings {
    std::uint64_t generation = 0;
    std::shared_ptr<const LiveSettings> settings;
};

// One slot per thread, shared by all holders; a thread that alternates between two holders reloads
// at each switch. The slot also keeps an old snapshot alive until the thread next refreshes it or
// ends.
thread_local CachedSettings t_cached;

} // namespace

SettingsHolder::SettingsHolder(LiveSettings initial)
    : m_current(std::make_shared<const LiveSettings>(std::move(initial))), m_generation(++g_generations) {}

std::shared_ptr<const LiveSettings> SettingsHolder::Current() const {
    const std::uint64_t generation = m_generation.load(std::memory_order_acquire);
    if (t_cached.generation != generation) {
        const std::lock_guard lock(m_mutex);
        t_cached.settings = m_current;
        // The generation is read again under the lock so that it belongs to the pointer just
        // copied. If 3 was loaded above and a replacement then stored 4, the cache records 4.
        // Relaxed order is enough here, as the mutex already orders this with Replace.
        t_cached.generation = m_generation.load(std::memory_order_relaxed);
    }
    return t_cached.settings;
}

// The snapshot is built before the lock is taken, which keeps the allocation out of the critical
// section and leaves the current settings in place if it throws.
void SettingsHolder::Replace(LiveSettings next) {
    auto replacement = std::make_shared<const LiveSettings>(std::move(next));
    const std::lock_guard lock(m_mutex);
    m_current = std::move(replacement);
    m_generation.store(++g_generations, std::memory_order_release);
}

} // namespace casino::server
