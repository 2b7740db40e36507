#include "server/http_server.h"

#include <charconv>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/core.h>
#include <spdlog/spdlog.h>

namespace casino::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

struct HttpServer::Context {
    std::vector<net::io_context*> workers;
    std::size_t nextWorker = 0;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    Service& service;
    const Pictures& pictures;
    RateLimiter& limiter;
    HttpOptions options;
    std::shared_ptr<spdlog::logger> log;
    bool blockingReads;

    Context(std::vector<net::io_context*> workerList, Service& serviceRef, const Pictures& picturesRef,
            RateLimiter& limiterRef, HttpOptions optionsValue)
        : workers(std::move(workerList)), acceptor(*workers.front()), retry(*workers.front()), service(serviceRef),
          pictures(picturesRef),
          limiter(limiterRef), options(optionsValue), log(spdlog::default_logger()),
          blockingReads(serviceRef.StoreInUse().Reads() == Store::ReadCost::MayBlock) {}
};

namespace {

RateLimiter::Address AddressKey(const net::ip::address& address) {
    RateLimiter::Address key{};
    if (address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        key[10] = 0xFF;
        key[11] = 0xFF;
        std::copy(bytes.begin(), bytes.end(), key.begin() + 12);
    } else {
        const auto bytes = address.to_v6().to_bytes();
        std::copy(bytes.begin(), bytes.end(), key.begin());
    }
    return key;
}

std::string_view MethodText(http::verb verb) {
    const auto text = http::to_string(verb);
    return std::string_view(text.data(), text.size());
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, std::shared_ptr<HttpServer::Context> context)
        : m_stream(std::move(socket)), m_context(std::move(context)) {
        beast::error_code ignored;
        const tcp::endpoint remote = m_stream.socket().remote_endpoint(ignored);
        m_address = AddressKey(remote.address());
        m_stream.socket().set_option(tcp::no_delay(true), ignored);
    }

    void Start() {
        net::dispatch(m_stream.get_executor(), beast::bind_front_handler(&Session::ReadNext, shared_from_this()));
    }

private:
    using Parser = http::request_parser<http::string_body>;

    void ReadNext() {
        m_parser.emplace();
        m_parser->header_limit(HttpOptions::kHeaderLimit);
        m_parser->body_limit(HttpOptions::kBodyLimit);
        if (m_buffer.size() == 0) {
            // Between requests a keep-alive connection may idle for the idle time-out;
            // once its first byte arrives the whole request must follow within the read
            // time-out, so a slow client holds nothing for long.
            m_stream.expires_after(m_context->options.idleTimeout);
            m_stream.async_read_some(m_buffer.prepare(4096),
                                     beast::bind_front_handler(&Session::OnFirstBytes, shared_from_this()));
        } else {
            ReadRequest();
        }
    }

    void OnFirstBytes(beast::error_code error, std::size_t bytes) {
        if (error) {
            Close();
            return;
        }
        m_buffer.commit(bytes);
        ReadRequest();
    }

    void ReadRequest() {
        m_stream.expires_after(m_context->options.readTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code error, std::size_t) {
        m_started = std::chrono::steady_clock::now();
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == net::error::operation_aborted || error == net::error::connection_reset || error == net::error::eof) {
            Close();
            return;
        }
        m_method = "-";
        m_path = "-";
        if (error == http::error::body_limit) {
            Fail(413, "the body is larger than 16 KiB");
            return;
        }
        if (error == http::error::header_limit) {
            Fail(431, "the header is larger than 8 KiB");
            return;
        }
        if (error) {
            Fail(400, "malformed HTTP request");
            return;
        }
        Route(m_parser->release());
    }

    void Fail(unsigned status, std::string_view message) {
        m_keepAlive = false;
        Respond(Reply{status, Service::ErrorBody(message), {}}, 11);
    }

    void Route(http::request<http::string_body> request) {
        m_keepAlive = request.keep_alive();
        const unsigned version = request.version();
        const std::string_view target(request.target().data(), request.target().size());
        const std::string_view path = target.substr(0, target.find('?'));
        m_method = std::string(MethodText(request.method()));
        m_path = std::string(path.substr(0, 128));

        if (!m_context->limiter.Allow(m_address, m_started)) {
            Respond(Reply{429, Service::ErrorBody("too many requests"), {}}, version);
            return;
        }
        const bool get = request.method() == http::verb::get || request.method() == http::verb::head;
        if (path == "/ping") {
            if (!get) {
                RespondMethodNotAllowed("GET", version);
                return;
            }
            Respond(Reply{204, {}, {}}, version);
            return;
        }
        if (const Pictures::Picture* picture = m_context->pictures.Find(path)) {
            if (!get) {
                RespondMethodNotAllowed("GET", version);
                return;
            }
            RespondPicture(*picture, version, request.method() == http::verb::head);
            return;
        }
        const Script* script = Service::Find(path);
        if (script == nullptr) {
            Respond(Reply{404, Service::ErrorBody("unknown path"), {}}, version);
            return;
        }
        const http::verb wanted = script->method == HttpMethod::Get ? http::verb::get : http::verb::post;
        if (request.method() != wanted) {
            RespondMethodNotAllowed(script->method == HttpMethod::Get ? "GET" : "POST", version);
            return;
        }
        const bool blocking = script->access == Access::Write || m_context->blockingReads;
        if (!blocking) {
            Respond(m_context->service.Run(*script, request.body()), version);
            return;
        }
        auto reply = std::make_shared<Reply>();
        m_context->service.StoreInUse().Submit(
            [self = shared_from_this(), script, body = std::move(request.body()), reply] {
                *reply = self->m_context->service.Run(*script, body);
            },
            [self = shared_from_this(), reply, version](bool committed) {
                if (!committed) {
                    *reply = Reply{503, Service::ErrorBody("storage unavailable"), std::move(reply->devicePrefix)};
                }
                net::post(self->m_stream.get_executor(),
                          [self, reply, version] { self->Respond(std::move(*reply), version); });
            });
    }

    void RespondMethodNotAllowed(std::string_view allowed, unsigned version) {
        m_response = {};
        m_response.set(http::field::allow, allowed);
        Respond(Reply{405, Service::ErrorBody("method not allowed"), {}}, version, Keep::Headers);
    }

    enum class Keep { Nothing, Headers };

    void Respond(Reply reply, unsigned version, Keep keep = Keep::Nothing) {
        if (keep == Keep::Nothing) {
            m_response = {};
        }
        m_response.version(version);
        m_response.result(reply.status);
        m_response.set(http::field::server, "casino-server");
        if (reply.status == 429) {
            m_response.set(http::field::retry_after, "1");
        }
        if (reply.status != 204) {
            m_response.set(http::field::content_type, "application/json; charset=utf-8");
            m_response.set(http::field::cache_control, "no-store");
            m_response.body() = std::move(reply.body);
        }
        m_devicePrefix = std::move(reply.devicePrefix);
        Send();
    }

    void RespondPicture(const Pictures::Picture& picture, unsigned version, bool headOnly) {
        m_response = {};
        m_response.version(version);
        m_response.result(http::status::ok);
        m_response.set(http::field::server, "casino-server");
        m_response.set(http::field::content_type, picture.contentType);
        m_response.set(http::field::cache_control, "public, max-age=86400");
        if (headOnly) {
            m_response.content_length(picture.bytes.size());
        } else {
            m_response.body() = picture.bytes;
        }
        m_devicePrefix.clear();
        Send(headOnly ? Length::AsSet : Length::FromBody);
    }

    enum class Length { FromBody, AsSet };

    void Send(Length length = Length::FromBody) {
        m_response.keep_alive(m_keepAlive);
        if (length == Length::FromBody) {
            m_response.prepare_payload();
        }
        m_stream.expires_after(m_context->options.readTimeout);
        http::async_write(m_stream, m_response, beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code error, std::size_t) {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_started).count();
        if (m_devicePrefix.empty()) {
            m_context->log->info("{} {} {} {}us", m_method, m_path, m_response.result_int(), micros);
        } else {
            m_context->log->info("{} {} {} {}us device {}", m_method, m_path, m_response.result_int(), micros,
                                 m_devicePrefix);
        }
        if (error || !m_keepAlive) {
            Close();
            return;
        }
        ReadNext();
    }

    void Close() {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    std::shared_ptr<HttpServer::Context> m_context;
    beast::flat_buffer m_buffer{HttpOptions::kHeaderLimit + HttpOptions::kBodyLimit + 4096};
    std::optional<Parser> m_parser;
    http::response<http::string_body> m_response;
    RateLimiter::Address m_address{};
    std::chrono::steady_clock::time_point m_started{};
    bool m_keepAlive = true;
    std::string m_method;
    std::string m_path;
    std::string m_devicePrefix;
};

void Accept(const std::shared_ptr<HttpServer::Context>& context) {
    context->acceptor.async_accept([context](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted || !context->acceptor.is_open()) {
            return;
        }
        if (!error) {
            // The connection moves to the next worker's context. Accepting on the
            // acceptor's own context and moving the descriptor keeps every pending
            // accept tied to that one context, which is what makes shutting down in
            // order possible.
            net::io_context& worker = *context->workers[context->nextWorker];
            context->nextWorker = (context->nextWorker + 1) % context->workers.size();
            beast::error_code moveError;
            const tcp::endpoint::protocol_type protocol = socket.local_endpoint(moveError).protocol();
            const auto descriptor = moveError ? -1 : socket.release(moveError);
            if (!moveError) {
                tcp::socket moved(worker);
                moved.assign(protocol, descriptor, moveError);
                if (!moveError) {
                    std::make_shared<Session>(std::move(moved), context)->Start();
                }
            }
            if (moveError) {
                context->log->warn("a new connection could not be handed over: {}", moveError.message());
            }
            Accept(context);
            return;
        }
        // Out of descriptors and the like: try again shortly rather than spin, since the
        // condition is usually short-lived.
        context->log->warn("accept failed: {}", error.message());
        context->retry.expires_after(std::chrono::milliseconds(100));
        context->retry.async_wait([context](beast::error_code waitError) {
            if (!waitError) {
                Accept(context);
            }
        });
    });
}

} // namespace

HttpServer::HttpServer(std::vector<net::io_context*> workers, const tcp::endpoint& endpoint, Service& service,
                       const Pictures& pictures, RateLimiter& limiter, HttpOptions options)
    : m_context(std::make_shared<Context>(std::move(workers), service, pictures, limiter, options)) {
    tcp::acceptor& acceptor = m_context->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(HttpOptions::kBacklog);
}

HttpServer::~HttpServer() = default;

void HttpServer::Start() {
    net::dispatch(m_context->acceptor.get_executor(), [context = m_context] { Accept(context); });
}

void HttpServer::Stop() {
    net::dispatch(m_context->acceptor.get_executor(), [context = m_context] {
        beast::error_code ignored;
        context->acceptor.close(ignored);
    });
}

tcp::endpoint HttpServer::LocalEndpoint() const { return m_context->acceptor.local_endpoint(); }

tcp::endpoint ParseListen(const std::string& listen) {
    std::string host;
    std::string_view port;
    if (!listen.empty() && listen.front() == '[') {
        const std::size_t close = listen.find(']');
        if (close == std::string::npos || close + 1 >= listen.size() || listen[close + 1] != ':') {
            throw std::runtime_error(fmt::format("--listen \"{}\": expected [ADDRESS]:PORT", listen));
        }
        host = listen.substr(1, close - 1);
        port = std::string_view(listen).substr(close + 2);
    } else {
        const std::size_t colon = listen.rfind(':');
        if (colon == std::string::npos) {
            throw std::runtime_error(fmt::format("--listen \"{}\": expected HOST:PORT", listen));
        }
        host = listen.substr(0, colon);
        port = std::string_view(listen).substr(colon + 1);
    }
    if (host == "localhost") {
        host = "127.0.0.1";
    }
    unsigned value = 0;
    const auto [end, status] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || status != std::errc{} || end != port.data() + port.size() || value > 65535) {
        throw std::runtime_error(fmt::format("--listen \"{}\": the port must be 0 to 65535", listen));
    }
    beast::error_code error;
    const net::ip::address address = net::ip::make_address(host, error);
    if (error) {
        throw std::runtime_error(fmt::format("--listen \"{}\": \"{}\" is not an IP address", listen, host));
    }
    return tcp::endpoint(address, static_cast<unsigned short>(value));
}

} // namespace casino::server
