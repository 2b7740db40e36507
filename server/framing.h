#pragma once

#include <boost/beast/http/message.hpp>

namespace casino::server {

// How a request's body is delimited (RFC 9112 section 6). Beast takes a body as chunked
// only when "chunked" is the last coding and otherwise reads no body at all, so that the
// bytes of a body sent with any other coding would be parsed as a request of their own.
// The server checks the codings once the header is in, before it reads anything more.
enum class Framing {
    Sound,          // Content-Length, or chunked alone, or no body
    Refused,        // 400: unknown codings, chunked not last or twice, Content-Length beside it, HTTP/1.0
    NotImplemented, // 501: a registered coding before chunked that the server does not decode
};

Framing CheckFraming(const boost::beast::http::request_header<>& request);

} // namespace casino::server
