#pragma once

#include <optional>
#include <string>

#include "platform/services/settings.h"

namespace casino {

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
    bool IsReachable() const { return Current() != Reachability::None; }
};

// A reachability that says what it is told: the headless platform's, so a test decides
// whether the network is there and can take it away mid-scene.
class ForcedReachability final : public NetworkReachability {
public:
    explicit ForcedReachability(Reachability reachability = Reachability::LocalNetwork) : m_reachability(reachability) {}
    Reachability Current() const override { return m_reachability; }
    void Set(Reachability reachability) { m_reachability = reachability; }

private:
    Reachability m_reachability;
};

// The desktop's answer: a local network when the game server is on this machine (a
// loopback address) or when any interface other than loopback is up, none otherwise.
// The desktop has no mobile data. A forced value (a setting) wins, for tests.
class DesktopReachability final : public NetworkReachability {
public:
    DesktopReachability(std::string serverAddress, std::optional<Reachability> forced);
    Reachability Current() const override;

    // True for "localhost", 127.0.0.0/8 and ::1 (also in brackets).
    static bool IsLoopbackHost(const std::string& host);
    // The host part of an http(s) address, or empty when it has none.
    static std::string HostOf(const std::string& address);
    static bool AnyNonLoopbackInterfaceUp();

private:
    bool m_serverIsLocal = false;
    std::optional<Reachability> m_forced;
};

} // namespace casino
