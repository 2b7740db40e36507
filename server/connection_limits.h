#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "server/rate_limiter.h"

namespace casino::server {

// Counts the open connections, in all and per client address, so that no one address can
// fill the server's descriptors and a full server still answers.
//
// Up to `budget` connections are served normally. Past the budget, up to `reserve` more
// are taken from the descriptors held back for that purpose: they get one request, which
// is answered only if it is /ping (everything else hears 503), so that a load balancer can
// still tell a busy server from a dead one. Past both, and past the cap of an address,
// a connection is refused the moment it is accepted.
class ConnectionLimits {
public:
    enum class Admission { Served, Reserve, AddressFull, ServerFull };

    struct Limits {
        std::size_t perAddress = 256;
        std::size_t budget = 1024;
        std::size_t reserve = 32;
    };

    explicit ConnectionLimits(Limits limits);

    // A slot held by an open connection; it is given back when the ticket goes.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket();

        Admission admission() const { return m_admission; }

    private:
        friend class ConnectionLimits;
        Ticket(ConnectionLimits* owner, const RateLimiter::Address& address, Admission admission)
            : m_owner(owner), m_address(address), m_admission(admission) {}
        void Release();

        ConnectionLimits* m_owner = nullptr;
        RateLimiter::Address m_address{};
        Admission m_admission = Admission::ServerFull;
    };

    // Safe from any thread. A refused admission holds no slot.
    Ticket Admit(const RateLimiter::Address& address);

    const Limits& limits() const { return m_limits; }

private:
    void Release(const RateLimiter::Address& address, Admission admission);

    const Limits m_limits;
    std::mutex m_mutex;
    std::unordered_map<RateLimiter::Address, std::size_t, RateLimiter::AddressHash> m_perAddress;
    std::size_t m_served = 0;
    std::size_t m_reserved = 0;
};

} // namespace casino::server
