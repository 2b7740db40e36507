#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/http_client.h"

namespace casino {

// An HTTP client that records every request and answers only when told to, as the real
// client would from its Poll: the completion runs on the caller's thread. The headless
// platform uses it, so a scene run without a network sends nothing anywhere and a test
// answers each request itself.
class RecordingHttpClient final : public HttpClient {
public:
    struct Sent {
        RequestId m_id = 0;
        HttpMethod m_method = HttpMethod::Get;
        std::string m_url;
        FormFields m_fields;
        TextCompletion m_done;
        bool m_cancelled = false;
        bool m_answered = false;
    };

    RequestId Get(std::string url, TextCompletion done, RequestOwner) override {
        return Record(HttpMethod::Get, std::move(url), {}, std::move(done));
    }
    RequestId PostForm(std::string url, FormFields fields, TextCompletion done, RequestOwner) override {
        return Record(HttpMethod::PostForm, std::move(url), std::move(fields), std::move(done));
    }
    RequestId GetPicture(std::string, PictureCompletion, RequestOwner) override { return 0; }
    void Cancel(RequestId id) override {
        for (Sent& sent : m_sent) {
            if (sent.m_id == id && !sent.m_answered) {
                sent.m_cancelled = true;
            }
        }
    }
    void Poll() override {}
    std::size_t PendingCount() const override {
        std::size_t pending = 0;
        for (const Sent& sent : m_sent) {
            pending += (!sent.m_answered && !sent.m_cancelled) ? 1U : 0U;
        }
        return pending;
    }

    // Answers request `index` (in sending order) with a 200 reply of `body`.
    void Reply(std::size_t index, std::string body) { Answer(index, HttpResult{std::move(body), 200, {}}); }
    // Fails request `index` as the real client reports a transport error or status.
    void Fail(std::size_t index, std::string error, long status = 0, std::string body = {}) {
        Answer(index, HttpResult{std::move(body), status, std::move(error)});
    }
    void Answer(std::size_t index, const HttpResult& result) {
        Sent& sent = m_sent.at(index);
        if (sent.m_cancelled || sent.m_answered) {
            return;
        }
        sent.m_answered = true;
        sent.m_done(result);
    }

    const std::vector<Sent>& Requests() const { return m_sent; }
    const Sent& Last() const { return m_sent.back(); }

private:
    RequestId Record(HttpMethod method, std::string url, FormFields fields, TextCompletion done) {
        m_sent.push_back(Sent{++m_nextId, method, std::move(url), std::move(fields), std::move(done), false, false});
        return m_nextId;
    }

    std::vector<Sent> m_sent;
    RequestId m_nextId = 0;
};

} // namespace casino
