#pragma once

// A thin owner of an SQLite connection and its statements, shared by the key-value store
// and the purchase ledger. Internal to the services: it includes sqlite3.h, so only .cpp
// files include it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace casino::sqlite {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return m_statement != nullptr; }

    // Parameters are numbered from 1, as in SQLite.
    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view value);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when asked) the file; returns the SQLite result code.
    int Open(const std::filesystem::path& file, bool create);
    void Close();
    bool IsOpen() const { return m_database != nullptr; }

    // Runs statements without results; returns the SQLite result code.
    int Execute(std::string_view sql);
    Statement Prepare(std::string_view sql);

    std::string ErrorText() const;
    sqlite3* Handle() const { return m_database; }

private:
    sqlite3* m_database = nullptr;
};

// True when the code means the file is not a usable database (as opposed to, say, a
// full disk), so that the caller should keep it aside and start afresh.
bool IsDamagedFileCode(int code);

// Renames a file that could not be used to "<name>.corrupt-<UTC time>", with a counter
// when that name is taken, together with its journal. Returns the new path, or an empty
// path (after logging) when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file);

} // namespace casino::sqlite
