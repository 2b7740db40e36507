/*
 * Hands out and takes back connection slots under one mutex. Admit checks the address's cap, then
 * the budget, then the reserve, and returns a Ticket that remembers which pool it was counted in.
 * The ticket's destructor gives the slot back through a plain pointer to its owner, so the
 * ConnectionLimits must outlive its tickets.
 */
#include "server/connection_limits.h"

#include <utility>

namespace casino::server {

ConnectionLimits::ConnectionLimits(Limits limits) : m_limits(limits) {}

ConnectionLimits::Ticket ConnectionLimits::Admit(const RateLimiter::Address& address) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_perAddress.find(address);
    if (found != m_perAddress.end() && found->second >= m_limits.perAddress) {
        return Ticket(nullptr, address, Admission::AddressFull);
    }
    Admission admission = Admission::Served;
    // With a budget of 1024 and a reserve of 32, the 1025th connection open at once goes to the
    // reserve and the 1057th is refused.
    if (m_served >= m_limits.budget) {
        if (m_reserved >= m_limits.reserve) {
            return Ticket(nullptr, address, Admission::ServerFull);
        }
        admission = Admission::Reserve;
        ++m_reserved;
    } else {
        ++m_served;
    }
    // Counted only after every check has passed, so a refusal leaves no entry in the map.
    ++m_perAddress[address];
    return Ticket(this, address, admission);
}

void ConnectionLimits::Release(const RateLimiter::Address& address, Admission admission) {
    const std::lock_guard lock(m_mutex);
    // The pool comes from the ticket: a reserve connection stays one even if a normal slot has
    // come free since.
    --(admission == Admission::Reserve ? m_reserved : m_served);
    const auto found = m_perAddress.find(address);
    // Erasing at zero keeps the map to addresses that have a connection open.
    if (found != m_perAddress.end() && --found->second == 0) {
        m_perAddress.erase(found);
    }
}

// Clearing the source's owner leaves one ticket to release the slot.
ConnectionLimits::Ticket::Ticket(Ticket&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_address(other.m_address), m_admission(other.m_admission) {}

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The slot held so far must go back before its owner and address are overwritten.
        Release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_address = other.m_address;
        m_admission = other.m_admission;
    }
    return *this;
}

ConnectionLimits::Ticket::~Ticket() { Release(); }

void ConnectionLimits::Ticket::Release() {
    if (m_owner != nullptr) {
        // The owner is cleared before the call, so a second Release does nothing.
        std::exchange(m_owner, nullptr)->Release(m_address, m_admission);
    }
}

} // namespace casino::server
