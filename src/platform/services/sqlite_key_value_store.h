#pragma once

#include <filesystem>
#include <memory>

#include "platform/key_value_store.h"

namespace casino {

// The key-value store kept in one SQLite file ("prefs.sqlite" in the data folder).
//
// Values live in memory; Save writes them all in one transaction with a full sync, so
// the file holds either the previous flush or this one, never a mix. A file that SQLite
// cannot read, or that does not hold our table, is logged, renamed to
// "prefs.sqlite.corrupt-<time>" and replaced by an empty store; it is never overwritten.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens or creates the file. Never throws: when even a fresh file cannot be made the
    // store works in memory and every Save reports the failure.
    explicit SqliteKeyValueStore(std::filesystem::path file);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0F) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Save() override;

    // Where the damaged file went at start-up, or empty when none was found.
    const std::filesystem::path& MovedAsideFile() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace casino
