// Feeds arbitrary request headers to Beast's parser and the server's framing check, and
// holds the check to its promise: a request it lets through has a body whose end Beast
// knows, by Content-Length or by chunked coding, so no body is ever read as a request.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>

#include "server/framing.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace http = boost::beast::http;
    using casino::server::Framing;
    http::request_parser<http::string_body> parser;
    parser.header_limit(8 * 1024);
    parser.body_limit(16 * 1024);
    // Stop once the header is in, as the server does before it checks the framing.
    parser.eager(false);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_header_done()) {
        return 0;
    }
    const auto& request = parser.get();
    const Framing framing = casino::server::CheckFraming(request);
    const bool transferEncoding = request.count(http::field::transfer_encoding) != 0;
    if (framing == Framing::Sound && transferEncoding) {
        Require(parser.chunked());
        Require(request.count(http::field::content_length) == 0);
        Require(request.version() >= 11);
    }
    if (!transferEncoding) {
        Require(framing == Framing::Sound);
    }
    return 0;
}
