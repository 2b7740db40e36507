/*
 * Judges from local facts alone whether a network can be used, without sending anything. The
 * constructor works out once whether the server's host is this machine. Each later query takes a
 * forced answer first, that stored result second and a fresh scan of the interfaces last, so a
 * local server counts as reachable even with no network up.
 */
#include "platform/services/network_reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <curl/curl.h>

namespace casino {

DesktopReachability::DesktopReachability(std::string serverAddress, std::optional<Reachability> forced)
    : m_serverIsLocal(IsLoopbackHost(HostOf(serverAddress))), m_forced(forced) {}

Reachability DesktopReachability::Current() const {
    if (m_forced) {
        return *m_forced;
    }
    if (m_serverIsLocal || AnyNonLoopbackInterfaceUp()) {
        return Reachability::LocalNetwork;
    }
    return Reachability::None;
}

std::string DesktopReachability::HostOf(const std::string& address) {
    CURLU* url = curl_url();
    std::string host;
    // Text that curl cannot parse leaves the host empty, and an empty host does not count as
    // loopback.
    if (url != nullptr && curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) {
            host = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(url);
    return host;
}

bool DesktopReachability::IsLoopbackHost(const std::string& host) {
    std::string bare = host;
    // curl gives an IPv6 host in square brackets, which inet_pton does not accept.
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
        bare = bare.substr(1, bare.size() - 2);
    }
    if (bare == "localhost" || bare.ends_with(".localhost")) {
        return true;
    }
    in_addr version4{};
    if (inet_pton(AF_INET, bare.c_str(), &version4) == 1) {
        // The first byte alone decides: 0x7F000001 in host byte order, shifted right by 24 bits,
        // leaves 0x7F, which is 127.
        return (ntohl(version4.s_addr) >> 24U) == 127U;
    }
    in6_addr version6{};
    if (inet_pton(AF_INET6, bare.c_str(), &version6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&version6) != 0;
    }
    return false;
}

bool DesktopReachability::AnyNonLoopbackInterfaceUp() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool found = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next) {
        // An interface can be listed without an address, so this check must come before the family
        // is read.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        const bool up = (entry->ifa_flags & IFF_UP) != 0U && (entry->ifa_flags & IFF_RUNNING) != 0U;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0U;
        found = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(interfaces);
    return found;
}

} // namespace casino
