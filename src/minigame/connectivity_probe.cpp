/*
 * Sends one GET when the probe is constructed and completes m_reply with whether it succeeded; the
 * destructor cancels a request still under way.
 */
#include "minigame/connectivity_probe.h"

#include "platform/log.h"
#include "platform/services/network_reachability.h"
#include "platform/services/platform.h"
#include "platform/services/settings.h"

namespace casino {

bool IsNetworkReachable() { return Platform::Instance().Network().IsReachable(); }

ConnectivityProbe::ConnectivityProbe() {
    Platform& platform = Platform::Instance();
    m_client = &platform.Http();
    m_lifetime = m_client->Lifetime();
    // The callback holds its own copy, so it never touches a probe that is already gone.
    Completion<bool> reply = m_reply;
    m_id = m_client->Get(platform.Settings().m_probePage, [reply](const HttpResult& result) mutable {
        if (!result.IsSuccess()) {
            log::Warn("the connectivity probe failed: {}", result.m_error);
        }
        reply.Complete(result.IsSuccess());
    });
}

ConnectivityProbe::~ConnectivityProbe() {
    // An expired lifetime means the client was destroyed first and m_client no longer points to
    // anything.
    if (m_id != 0 && !m_reply.IsDone() && !m_lifetime.expired()) {
        m_client->Cancel(m_id);
    }
}

} // namespace casino
