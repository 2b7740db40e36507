#pragma once

#include <string>
#include <vector>

#include "platform/memory_key_value_store.h"

namespace casino::test {

// An in-memory store that also remembers every write and flush in order, and what the
// last flush made durable, so a test can check what reached the device and when.
class RecordingKeyValueStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override {
        return m_values.GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback = 0.0F) const override {
        return m_values.GetFloat(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return m_values.GetString(key, fallback);
    }
    void SetInt(std::string_view key, std::int32_t value) override {
        m_writes.emplace_back(key);
        m_values.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        m_writes.emplace_back(key);
        m_values.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_writes.emplace_back(key);
        m_values.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return m_values.HasKey(key); }
    void DeleteKey(std::string_view key) override { m_values.DeleteKey(key); }
    void DeleteAll() override { m_values.DeleteAll(); }
    bool Save() override {
        m_writes.emplace_back(kFlush);
        ++m_flushes;
        if (m_saveSucceeds) {
            m_durable = m_values;
        }
        return m_saveSucceeds;
    }

    static constexpr const char* kFlush = "<flush>";

    // Every key written and every flush (as kFlush), in order.
    std::vector<std::string> m_writes;
    int m_flushes = 0;
    bool m_saveSucceeds = true;
    // What a process started after a crash would find: the values of the last flush.
    MemoryKeyValueStore m_durable;

private:
    MemoryKeyValueStore m_values;
};

} // namespace casino::test
