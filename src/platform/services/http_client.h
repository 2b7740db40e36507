#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/picture.h"
#include "platform/services/request_owner.h"

namespace casino {

// The outcome of a text request. On success m_error is empty. A reply with a status of
// 400 or more is an error "HTTP <code>" that still carries the reply text; a transport
// failure (refused, timed out, too large, ...) has status 0, no text and the transport's
// message.
struct HttpResult {
    std::string m_text;
    long m_status = 0;
    std::string m_error;

    bool IsSuccess() const { return m_error.empty(); }
};

// The outcome of a picture download; m_picture is valid exactly when m_error is empty.
struct PictureResult {
    Picture m_picture;
    long m_status = 0;
    std::string m_error;

    bool IsSuccess() const { return m_error.empty(); }
};

enum class HttpMethod { Get, PostForm };

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

using RequestId = std::uint64_t;

// HTTP for the game: asynchronous requests whose completions run on the thread that
// calls Poll (the main thread, once per frame). Nothing blocks.
class HttpClient {
public:
    using TextCompletion = std::function<void(const HttpResult&)>;
    using PictureCompletion = std::function<void(PictureResult&&)>;

    virtual ~HttpClient() = default;

    virtual RequestId Get(std::string url, TextCompletion done, RequestOwner owner = {}) = 0;
    // A form POST (application/x-www-form-urlencoded, UTF-8, percent-encoded).
    virtual RequestId PostForm(std::string url, FormFields fields, TextCompletion done, RequestOwner owner = {}) = 0;
    // A GET whose body is decoded as a picture; a body that is not one is an error.
    virtual RequestId GetPicture(std::string url, PictureCompletion done, RequestOwner owner = {}) = 0;

    // Abandons a request; its completion never runs. Unknown or finished ids are ignored.
    virtual void Cancel(RequestId id) = 0;

    // Moves every transfer along and runs the completions of those that finished.
    virtual void Poll() = 0;
    virtual std::size_t PendingCount() const = 0;

    // Expires when the client is destroyed, so that something holding a request id (a
    // waiting task) knows whether it may still cancel it.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// Percent-encoding of UTF-8 text: everything but letters, digits and "-._~" becomes %XX.
std::string PercentEncode(std::string_view text);
// "name=value&name=value" with both sides percent-encoded, in the given order.
std::string EncodeForm(const FormFields& fields);

// Decodes an encoded picture (PNG, JPEG, ...) in memory. Returns an invalid picture and
// sets *error when the bytes are not a picture.
Picture DecodePicture(std::string_view bytes, std::string* error);

} // namespace casino
