#pragma once

#include <functional>
#include <memory>

namespace casino {

// Who a pending completion belongs to. When the owner is gone by the time the work
// finishes, the completion is dropped silently instead of running against a destroyed
// object. A default-constructed owner means "nobody": the completion always runs.
//
// The engine maps its object handles onto this with a liveness test; plain code can
// hand in any shared_ptr it keeps alive for as long as it wants the answer.
class RequestOwner {
public:
    RequestOwner() = default;
    explicit RequestOwner(std::weak_ptr<const void> token)
        : m_isAlive([token = std::move(token)] { return !token.expired(); }) {}
    explicit RequestOwner(std::function<bool()> isAlive) : m_isAlive(std::move(isAlive)) {}

    bool IsAlive() const { return !m_isAlive || m_isAlive(); }

private:
    std::function<bool()> m_isAlive;
};

} // namespace casino
