/*
 * Wraps SQLite's C handles in owning types, so a connection is closed and a prepared statement
 * finalized when its object goes away. A Database is opened, hands out Statements through Prepare,
 * and a Statement is then bound, stepped and read by column. SQLite's failures travel as result
 * codes or as an invalid Statement. Two free functions serve files that could not be used: one
 * sorts result codes, the other renames the file out of the way.
 */
#include "platform/services/sqlite_database.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/log.h"

namespace casino::sqlite {

Statement::Statement(sqlite3* database, std::string_view sql) {
    // The length is passed, so the view needs no terminating null. A failed prepare shows only
    // through IsValid; the reason has to be asked of the connection.
    if (sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK) {
        m_statement = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

Statement::Statement(Statement&& other) noexcept : m_statement(other.m_statement) { other.m_statement = nullptr; }

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The handle held so far would leak if it were not finalized before being replaced;
        // finalizing null does nothing.
        sqlite3_finalize(m_statement);
        m_statement = other.m_statement;
        other.m_statement = nullptr;
    }
    return *this;
}

void Statement::Bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
void Statement::Bind(int index, double value) { sqlite3_bind_double(m_statement, index, value); }
void Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before Step runs.
    sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}
void Statement::BindNull(int index) { sqlite3_bind_null(m_statement, index); }

int Statement::Step() { return m_statement == nullptr ? SQLITE_MISUSE : sqlite3_step(m_statement); }

void Statement::Reset() {
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps the bound values; clearing them makes a parameter that is not bound
    // again NULL instead of the previous row's value.
    sqlite3_clear_bindings(m_statement);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(m_statement, column); }
std::int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(m_statement, column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(m_statement, column); }
std::string Statement::ColumnText(int column) const {
    // The text is fetched before the size because this call may convert the value, and the byte
    // count must describe the converted form.
    const auto* text = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    if (text == nullptr || size <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

Database::~Database() { Close(); }

int Database::Open(const std::filesystem::path& file, bool create) {
    Close();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &m_database, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must be closed.
        // ErrorText then has no connection to ask, so the caller learns only the code.
        Close();
        return code;
    }
    sqlite3_extended_result_codes(m_database, 1);
    sqlite3_busy_timeout(m_database, 2000);
    return SQLITE_OK;
}

void Database::Close() {
    if (m_database != nullptr) {
        sqlite3_close_v2(m_database);
        m_database = nullptr;
    }
}

int Database::Execute(std::string_view sql) {
    if (m_database == nullptr) {
        return SQLITE_MISUSE;
    }
    // sqlite3_exec reads up to a null terminator, which a view need not have.
    const std::string text(sql);
    return sqlite3_exec(m_database, text.c_str(), nullptr, nullptr, nullptr);
}

Statement Database::Prepare(std::string_view sql) { return Statement(m_database, sql); }

std::string Database::ErrorText() const {
    return m_database == nullptr ? std::string("no database open") : std::string(sqlite3_errmsg(m_database));
}

bool IsDamagedFileCode(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF is 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_ERROR || primary == SQLITE_FORMAT;
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
    std::error_code error;
    std::filesystem::path target = file;
    target += std::string(".corrupt-") + stamp;
    // A second file moved within the same second gets "-2" after the stamp, the next one "-3", so
    // earlier copies keep their names.
    for (int counter = 2; std::filesystem::exists(target, error) && counter < 1000; ++counter) {
        target = file;
        target += std::string(".corrupt-") + stamp + "-" + std::to_string(counter);
    }
    std::filesystem::rename(file, target, error);
    if (error) {
        log::Error("the damaged file {} could not be moved aside: {}", file.string(), error.message());
        return {};
    }
    // A hot journal belongs to the file it was written for; keep it beside it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        if (std::filesystem::exists(companion, error)) {
            std::filesystem::path companionTarget = target;
            companionTarget += suffix;
            std::filesystem::rename(companion, companionTarget, error);
        }
    }
    return target;
}

} // namespace casino::sqlite
