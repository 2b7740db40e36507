#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "server/settings.h"

namespace casino::server {

// A token bucket per client address: each address may make `burst` requests at once and
// `requestsPerSecond` on average. The buckets live in shards with their own locks, and
// idle full buckets are dropped, so memory stays bounded whatever the addresses.
class RateLimiter {
public:
    using Address = std::array<std::uint8_t, 16>;
    using Time = std::chrono::steady_clock::time_point;
    struct AddressHash {
        std::size_t operator()(const Address& address) const noexcept;
    };

    explicit RateLimiter(const SettingsHolder& settings);

    // Takes one token from the address's bucket if it has one. Requests that the server
    // refuses as malformed, and connections that never send a byte, take theirs too.
    bool Allow(const Address& address, Time now);

private:
    struct Bucket {
        double tokens = 0.0;
        Time last{};
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<Address, Bucket, AddressHash> buckets;
    };

    static constexpr std::size_t kShards = 64;
    static constexpr std::size_t kPruneAt = 4096;
    static constexpr std::size_t kHardLimit = 65536;

    const SettingsHolder& m_settings;
    std::array<Shard, kShards> m_shards;
};

} // namespace casino::server
