#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace casino {

// The device's persistent key-value store: 32-bit ints, 32-bit floats and strings by
// key. Writes stay in memory until Save, which returns once the data is durable, so a
// process that dies before a Save keeps the values of the previous one.
//
// A key holds one value of one type. Reading a key with another type, or a key that
// is absent, returns the default given.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0F) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable. Returns false, after logging why, when it could not.
    virtual bool Save() = 0;
};

} // namespace casino
