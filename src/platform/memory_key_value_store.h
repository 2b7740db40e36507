#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/key_value_store.h"

namespace casino {

// A key-value store that lives in memory only: Save keeps nothing beyond the process.
// It stands in where no device store has been wired (headless runs, tests) and says so
// through the name of its type; nothing it holds survives the process.
class MemoryKeyValueStore final : public KeyValueStore {
public:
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

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace casino
