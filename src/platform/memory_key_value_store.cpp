/*
 * Holds typed values by key in an ordered map of variants. Setters replace whatever a key held,
 * type included, while getters go through Find and fall back when the key is absent or holds
 * another type. After SetInt("a", 1) and SetFloat("a", 2.0F), GetInt("a") gives its fallback.
 */
#include "platform/memory_key_value_store.h"

namespace casino {

namespace {

template <typename T, typename Map>
const T* Find(const Map& values, std::string_view key) {
    // The map's transparent comparison looks up a string_view without building a std::string.
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

std::int32_t MemoryKeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = Find<std::int32_t>(m_values, key);
    return value != nullptr ? *value : fallback;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float fallback) const {
    const auto* value = Find<float>(m_values, key);
    return value != nullptr ? *value : fallback;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto* value = Find<std::string>(m_values, key);
    return value != nullptr ? *value : std::string(fallback);
}

void MemoryKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    m_values.insert_or_assign(std::string(key), value);
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    m_values.insert_or_assign(std::string(key), value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

// Ignores the type, so a getter can still return its fallback for a key that exists.
bool MemoryKeyValueStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    if (found != m_values.end()) {
        m_values.erase(found);
    }
}

void MemoryKeyValueStore::DeleteAll() { m_values.clear(); }

// There is nothing to write out, so this cannot fail.
bool MemoryKeyValueStore::Save() { return true; }

} // namespace casino
