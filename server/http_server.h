#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/access_log.h"
#include "server/pictures.h"
#include "server/rate_limiter.h"
#include "server/service.h"
#include "server/settings.h"

namespace casino::server {

struct HttpOptions {
    std::chrono::seconds readTimeout{10};
    std::chrono::seconds idleTimeout{75};
    std::chrono::seconds firstByteTimeout{5};
    std::size_t maxConnectionsPerAddress = 256;
    static constexpr std::size_t kHeaderLimit = 8 * 1024;
    static constexpr std::size_t kBodyLimit = 16 * 1024;
    static constexpr int kBacklog = 4096;

    static HttpOptions From(const StartSettings& start) {
        return HttpOptions{start.readTimeout, start.idleTimeout, start.firstByteTimeout,
                           start.maxConnectionsPerAddress};
    }
};

// The HTTP/1.1 front: accepts connections, reads requests with time-outs and size limits,
// applies the rate limit, routes to the scripts, the pictures and /ping, and writes one
// log line per request. Writes (and reads of a store that may block) are handed to the
// store's Submit, so the I/O threads never wait on the store.
class HttpServer {
public:
    // Each I/O thread runs one of the workers; the first also accepts, and hands each new
    // connection to the next worker in turn. A connection lives on one thread, so it
    // needs no locks, and the threads share no scheduler.
    HttpServer(std::vector<boost::asio::io_context*> workers, const boost::asio::ip::tcp::endpoint& endpoint,
               Service& service, const Pictures& pictures, RateLimiter& limiter, AccessLog& accessLog,
               HttpOptions options);
    ~HttpServer();

    void Start();
    void Stop();
    boost::asio::ip::tcp::endpoint LocalEndpoint() const;

    struct Context;

private:
    std::shared_ptr<Context> m_context;
};

// Splits "host:port" or "[v6 address]:port". Throws std::runtime_error when malformed.
boost::asio::ip::tcp::endpoint ParseListen(const std::string& listen);

} // namespace casino::server
