#pragma once

#include <cstddef>
#include <memory>

#include "platform/services/http_client.h"

namespace casino {

struct HttpLimits {
    double m_connectTimeoutSeconds = 5.0;
    double m_totalTimeoutSeconds = 15.0;
    std::size_t m_bodyLimitBytes = 8U * 1024U * 1024U;
};

// The HTTP client on libcurl's multi interface: transfers advance only inside Poll, so
// completions always run on the polling thread. Only http and https are spoken.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId Get(std::string url, TextCompletion done, RequestOwner owner = {}) override;
    RequestId PostForm(std::string url, FormFields fields, TextCompletion done, RequestOwner owner = {}) override;
    RequestId GetPicture(std::string url, PictureCompletion done, RequestOwner owner = {}) override;
    void Cancel(RequestId id) override;
    void Poll() override;
    std::size_t PendingCount() const override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace casino
