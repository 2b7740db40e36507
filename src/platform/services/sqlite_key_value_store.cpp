/*
 * Holds typed settings in a map that is filled from one SQLite table at construction and written
 * back as a whole on request. Getters read only the map; setters and deletions change the map and
 * mark it dirty, and nothing reaches the disk until Save. The constructor tries to load the file,
 * moves an unusable one aside and tries once more with a new one. If that fails too, the
 * connection stays closed, which is how the rest of the code recognizes a store that lives in
 * memory only.
 */
#include "platform/services/sqlite_key_value_store.h"

#include <map>
#include <string>
#include <system_error>
#include <variant>

#include "platform/log.h"
#include "platform/services/sqlite_database.h"

namespace casino {

namespace {

// The type of each stored row; the numbers are part of the file format.
enum class Kind : std::int64_t { Int = 1, Float = 2, Text = 3 };

using Value = std::variant<std::int32_t, float, std::string>;

// STRICT makes SQLite enforce the column types, while ANY keeps each value in the form it was
// bound in, so one column can hold integers, reals and text.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value ANY"
    ") STRICT;";

} // namespace

struct SqliteKeyValueStore::State {
    std::filesystem::path m_file;
    std::filesystem::path m_movedAside;
    sqlite::Database m_database;
    // std::less<> lets the lookups compare a string_view directly, without building a std::string
    // for each call.
    std::map<std::string, Value, std::less<>> m_values;
    // True while the map may differ from the file. Loading leaves it alone, and only a successful
    // Save clears it.
    bool m_dirty = false;

    // Opens the file and reads every row. Returns false when the file is unusable.
    bool OpenAndLoad(int& failureCode, std::string& failureText) {
        m_values.clear();
        failureCode = m_database.Open(m_file, true);
        if (failureCode != SQLITE_OK) {
            failureText = "it could not be opened";
            return false;
        }
        // Every reply to this check but a single "ok" means the file is damaged.
        {
            // SQLite reads the file lazily, so a file that is no database can still open without
            // error and is first noticed here. The enclosing scope finalizes the check before the
            // statements below run.
            auto check = m_database.Prepare("PRAGMA quick_check;");
            // A failed Prepare brings no code with it, so SQLITE_NOTADB stands for that case.
            const int code = check.IsValid() ? check.Step() : SQLITE_NOTADB;
            if (code != SQLITE_ROW || check.ColumnText(0) != "ok") {
                failureCode = code == SQLITE_ROW ? SQLITE_CORRUPT : code;
                failureText = code == SQLITE_ROW ? check.ColumnText(0) : m_database.ErrorText();
                return false;
            }
        }
        failureCode = m_database.Execute("PRAGMA synchronous=FULL;");
        if (failureCode == SQLITE_OK) {
            failureCode = m_database.Execute(kSchema);
        }
        if (failureCode != SQLITE_OK) {
            failureText = m_database.ErrorText();
            return false;
        }
        // CREATE TABLE IF NOT EXISTS accepts any existing table named prefs, so naming the columns
        // here is what tests its layout.
        auto rows = m_database.Prepare("SELECT key, kind, value FROM prefs;");
        if (!rows.IsValid()) {
            // A table of that name with other columns: this is not our file.
            failureCode = SQLITE_CORRUPT;
            failureText = m_database.ErrorText();
            return false;
        }
        int code = SQLITE_OK;
        while ((code = rows.Step()) == SQLITE_ROW) {
            std::string key = rows.ColumnText(0);
            switch (static_cast<Kind>(rows.ColumnInt(1))) {
            case Kind::Int:
                m_values[std::move(key)] = static_cast<std::int32_t>(rows.ColumnInt(2));
                break;
            case Kind::Float:
                m_values[std::move(key)] = static_cast<float>(rows.ColumnDouble(2));
                break;
            case Kind::Text:
                m_values[std::move(key)] = rows.ColumnText(2);
                break;
            default:
                // The key is moved from only in the branches above, so it is still intact for this
                // message. The row stays out of the map, and the next WriteAll removes it from the
                // table.
                log::Warn("key-value store: the key \"{}\" has an unknown type and is ignored", key);
                break;
            }
        }
        if (code != SQLITE_DONE) {
            failureCode = code;
            failureText = m_database.ErrorText();
            return false;
        }
        return true;
    }

    bool WriteAll() {
        if (!m_database.IsOpen()) {
            log::Error("key-value store: {} is not open, the values were not saved", m_file.string());
            return false;
        }
        // IMMEDIATE takes the write lock at once, so a wait for another writer, up to the
        // two-second busy timeout, happens before any row is touched.
        if (m_database.Execute("BEGIN IMMEDIATE;") != SQLITE_OK) {
            log::Error("key-value store: saving to {} failed: {}", m_file.string(), m_database.ErrorText());
            return false;
        }
        // Replacing all rows means deleted keys need no tracking: a key missing from the map is
        // simply not inserted again.
        bool written = m_database.Execute("DELETE FROM prefs;") == SQLITE_OK;
        auto insert = m_database.Prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3);");
        written = written && insert.IsValid();
        for (auto entry = m_values.begin(); written && entry != m_values.end(); ++entry) {
            // A statement that has been stepped must be reset before it accepts new bindings; on
            // the first pass this changes nothing.
            insert.Reset();
            insert.Bind(1, std::string_view(entry->first));
            std::visit(
                [&insert](const auto& value) {
                    using Type = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<Type, std::int32_t>) {
                        insert.Bind(2, static_cast<std::int64_t>(Kind::Int));
                        insert.Bind(3, static_cast<std::int64_t>(value));
                    } else if constexpr (std::is_same_v<Type, float>) {
                        insert.Bind(2, static_cast<std::int64_t>(Kind::Float));
                        // Every finite float is exactly representable as a double, so narrowing it
                        // again on loading gives back the same value.
                        insert.Bind(3, static_cast<double>(value));
                    } else {
                        insert.Bind(2, static_cast<std::int64_t>(Kind::Text));
                        insert.Bind(3, std::string_view(value));
                    }
                },
                entry->second);
            written = insert.Step() == SQLITE_DONE;
        }
        // COMMIT returns once the journal and the file are synced (synchronous=FULL).
        if (!written || m_database.Execute("COMMIT;") != SQLITE_OK) {
            // The message is read before ROLLBACK, which would replace the connection's error
            // text. Rolling back restores the old rows and ends the transaction, so that a later
            // BEGIN can succeed.
            log::Error("key-value store: saving to {} failed: {}", m_file.string(), m_database.ErrorText());
            m_database.Execute("ROLLBACK;");
            return false;
        }
        return true;
    }
};

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : m_state(std::make_unique<State>()) {
    m_state->m_file = std::move(file);
    std::error_code error;
    if (m_state->m_file.has_parent_path()) {
        std::filesystem::create_directories(m_state->m_file.parent_path(), error);
    }
    // This must be asked before OpenAndLoad, which creates a missing file; afterwards a new path
    // and a damaged file would look alike.
    const bool existed = std::filesystem::exists(m_state->m_file, error);
    int code = SQLITE_OK;
    std::string reason;
    if (m_state->OpenAndLoad(code, reason)) {
        return;
    }
    // The connection is closed before the file is renamed, and rows read before the failure are
    // dropped so that no partial load remains.
    m_state->m_database.Close();
    m_state->m_values.clear();
    if (!existed) {
        log::Error("key-value store: {} could not be created ({}); values are kept in memory only",
                   m_state->m_file.string(), reason);
        return;
    }
    log::Error("key-value store: {} is damaged or unreadable ({}, code {}); it is kept aside and the store starts empty",
               m_state->m_file.string(), reason, code);
    m_state->m_movedAside = sqlite::MoveAside(m_state->m_file);
    if (m_state->m_movedAside.empty()) {
        // The bad file is still in place; writing over it would lose it, so stay in memory.
        log::Error("key-value store: values are kept in memory only");
        return;
    }
    log::Warn("key-value store: the damaged file is now {}", m_state->m_movedAside.string());
    // The path is free now, so this call creates a new file and an empty table.
    if (!m_state->OpenAndLoad(code, reason)) {
        m_state->m_database.Close();
        m_state->m_values.clear();
        log::Error("key-value store: a fresh {} could not be created ({}); values are kept in memory only",
                   m_state->m_file.string(), reason);
    }
}

// Defined here because unique_ptr needs the complete State to delete it. It does not save: changes
// since the last successful Save are lost.
SqliteKeyValueStore::~SqliteKeyValueStore() = default;

// The stored type must match exactly, with no conversion: if "x" was set as the float 2.5,
// GetInt("x", 7) returns 7, although HasKey("x") is true. GetFloat and GetString follow the same
// rule.
std::int32_t SqliteKeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = m_state->m_values.find(key);
    if (found == m_state->m_values.end()) {
        return fallback;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : fallback;
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const auto found = m_state->m_values.find(key);
    if (found == m_state->m_values.end()) {
        return fallback;
    }
    const auto* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = m_state->m_values.find(key);
    if (found == m_state->m_values.end()) {
        return std::string(fallback);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(fallback);
}

void SqliteKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    m_state->m_values.insert_or_assign(std::string(key), Value(value));
    m_state->m_dirty = true;
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    m_state->m_values.insert_or_assign(std::string(key), Value(value));
    m_state->m_dirty = true;
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    m_state->m_values.insert_or_assign(std::string(key), Value(std::string(value)));
    m_state->m_dirty = true;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const { return m_state->m_values.contains(key); }

// Deleting an absent key leaves the store clean, so it causes no write.
void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    const auto found = m_state->m_values.find(key);
    if (found != m_state->m_values.end()) {
        m_state->m_values.erase(found);
        m_state->m_dirty = true;
    }
}

void SqliteKeyValueStore::DeleteAll() {
    m_state->m_values.clear();
    m_state->m_dirty = true;
}

bool SqliteKeyValueStore::Save() {
    // Without the IsOpen test, an unchanged store in memory only would report success; this way it
    // goes on to WriteAll, which logs and fails.
    if (!m_state->m_dirty && m_state->m_database.IsOpen()) {
        return true;
    }
    if (!m_state->WriteAll()) {
        return false;
    }
    // Reached only after the commit, so a failed save stays dirty and the next call tries again.
    m_state->m_dirty = false;
    return true;
}

// Also empty when a damaged file was found but could not be renamed. The reference is valid as
// long as the store.
const std::filesystem::path& SqliteKeyValueStore::MovedAsideFile() const { return m_state->m_movedAside; }

} // namespace casino
