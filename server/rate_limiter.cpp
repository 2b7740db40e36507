#include "server/rate_limiter.h"

#include <algorithm>

namespace casino::server {

RateLimiter::RateLimiter(const SettingsHolder& settings) : m_settings(settings) {}

std::size_t RateLimiter::AddressHash::operator()(const Address& address) const noexcept {
    // A multiply-and-xor hash over the 16 bytes: cheap, and it spreads IPv4-mapped
    // addresses (which differ only in their last four bytes) well.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint8_t byte : address) {
        hash = (hash ^ byte) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool RateLimiter::Allow(const Address& address, Time now) {
    const auto settings = m_settings.Current();
    const double rate = settings->rateLimit.requestsPerSecond;
    const double burst = settings->rateLimit.burst;
    if (rate <= 0.0) {
        return true;
    }
    Shard& shard = m_shards[AddressHash{}(address) % kShards];
    const std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() >= kPruneAt) {
        // A bucket that has refilled completely behaves like a new one: drop it.
        std::erase_if(shard.buckets, [&](const auto& entry) {
            const double idle = std::chrono::duration<double>(now - entry.second.last).count();
            return entry.second.tokens + idle * rate >= burst;
        });
        if (shard.buckets.size() >= kHardLimit) {
            shard.buckets.clear();
        }
    }
    auto [position, inserted] = shard.buckets.try_emplace(address, Bucket{burst, now});
    Bucket& bucket = position->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * rate);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

} // namespace casino::server
