#pragma once

#include <memory>

#include "platform/engine/task.h"
#include "platform/services/http_client.h"

namespace casino {

// Whether the platform reports any network at all; no request is made.
bool IsNetworkReachable();

// The connectivity probe: a GET of the probe page of the settings (the server's /ping),
// made before an action that needs the server. Awaiting it in a task gives true when the
// page answered and false, after logging why, on a transport error, an error status
// (400 and above) or when there is no network service. A task destroyed while it waits cancels
// the request.
//
//   Task WheelMgr::Spin() {
//       if (!co_await ConnectivityProbe()) {
//           Popup("Internet connection required.\nPlease, check internet connection.", "NOTICE");
//           co_return;
//       }
//       ...
//   }
class ConnectivityProbe {
public:
    ConnectivityProbe();
    ~ConnectivityProbe();
    ConnectivityProbe(const ConnectivityProbe&) = delete;
    ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

    bool IsDone() const { return m_reply.IsDone(); }
    auto operator co_await() const { return m_reply.operator co_await(); }

private:
    HttpClient* m_client = nullptr;
    std::weak_ptr<const void> m_lifetime;
    RequestId m_id = 0;
    Completion<bool> m_reply;
};

} // namespace casino
