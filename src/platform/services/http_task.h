#pragma once

// Awaiting HTTP requests from a timed sequence (a Task):
//
//   Task DataMgr::MakeDeviceId() {
//       const HttpResult reply = co_await AwaitPostForm(Platform::Instance().Http(), url, fields);
//       ...
//   }
//
// The task resumes at the first task pass after the reply, on the main thread. When the
// task is destroyed first (its object died, or it was stopped), the request is
// cancelled and nothing runs.

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/task.h"
#include "platform/services/http_client.h"

namespace casino {

template <typename Result>
class HttpAwaitable {
public:
    HttpAwaitable(HttpClient& client, RequestId id, Completion<Result> reply)
        : m_client(&client), m_lifetime(client.Lifetime()), m_id(id), m_reply(std::move(reply)) {}
    ~HttpAwaitable() {
        if (m_id != 0 && !m_reply.IsDone() && !m_lifetime.expired()) {
            m_client->Cancel(m_id);
        }
    }
    HttpAwaitable(HttpAwaitable&& other) noexcept
        : m_client(other.m_client), m_lifetime(std::move(other.m_lifetime)), m_id(std::exchange(other.m_id, 0)),
          m_reply(other.m_reply) {}
    HttpAwaitable& operator=(HttpAwaitable&&) = delete;
    HttpAwaitable(const HttpAwaitable&) = delete;
    HttpAwaitable& operator=(const HttpAwaitable&) = delete;

    auto operator co_await() const { return m_reply.operator co_await(); }

private:
    HttpClient* m_client;
    std::weak_ptr<const void> m_lifetime;
    RequestId m_id;
    Completion<Result> m_reply;
};

inline HttpAwaitable<HttpResult> AwaitGet(HttpClient& client, std::string url) {
    Completion<HttpResult> reply;
    const RequestId id =
        client.Get(std::move(url), [reply](const HttpResult& result) mutable { reply.Complete(result); });
    return HttpAwaitable<HttpResult>(client, id, reply);
}

inline HttpAwaitable<HttpResult> AwaitPostForm(HttpClient& client, std::string url, FormFields fields) {
    Completion<HttpResult> reply;
    const RequestId id = client.PostForm(std::move(url), std::move(fields),
                                         [reply](const HttpResult& result) mutable { reply.Complete(result); });
    return HttpAwaitable<HttpResult>(client, id, reply);
}

inline HttpAwaitable<PictureResult> AwaitPicture(HttpClient& client, std::string url) {
    Completion<PictureResult> reply;
    const RequestId id = client.GetPicture(
        std::move(url), [reply](PictureResult&& result) mutable { reply.Complete(std::move(result)); });
    return HttpAwaitable<PictureResult>(client, id, reply);
}

} // namespace casino
