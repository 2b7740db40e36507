#include "server/http_server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <sstream>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <fmt/core.h>
#include <spdlog/spdlog.h>

#include "server/connection_limits.h"
#include "server/framing.h"

namespace casino::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// How many connections the descriptors allow. A part of the soft limit is held back:
// for the store and the log, for the spare descriptor of the accept loop, and for the
// reserve connections that answer /ping and refuse politely when the rest are taken.
struct DescriptorPlan {
    std::size_t soft = 1024;
    std::size_t openAtStart = 32;
    ConnectionLimits::Limits limits;
};

DescriptorPlan PlanConnections(const std::vector<net::io_context*>& workers, std::size_t perAddress) {
    // A worker's event loop opens its own descriptors (epoll, its wake-up and its timer)
    // the first time it is used. Opening them now counts them, and handing a connection
    // to a worker then never needs a descriptor that may not be there.
    for (net::io_context* worker : workers) {
        const net::steady_timer warmUp(*worker);
    }
    DescriptorPlan plan;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        plan.soft = limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20 : static_cast<std::size_t>(limit.rlim_cur);
    }
    std::size_t open = 0;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        ++open;
    }
    if (!error && open > 0) {
        plan.openAtStart = open + 2; // the listening socket and the accept loop's spare come next
    }
    const std::size_t heldBack = std::max<std::size_t>(64, plan.soft / 16);
    const std::size_t budget = plan.soft > plan.openAtStart + heldBack ? plan.soft - plan.openAtStart - heldBack : 1;
    plan.limits = ConnectionLimits::Limits{perAddress, budget, heldBack / 4};
    return plan;
}

namespace {

class Session;

// A reply the store's thread has finished, on its way to its connection's I/O thread.
struct Delivery {
    std::shared_ptr<Session> session;
    Reply reply;
    unsigned version = 11;
};

// The replies waiting for one I/O thread. The store's thread answers a whole batch of
// writes at once; the first reply of a batch posts one drain to the I/O thread and the
// rest join it, so a batch wakes each I/O thread once instead of once a reply, and the
// store's thread makes one system call a batch instead of one a reply.
class Mailbox {
public:
    explicit Mailbox(net::io_context& context) : m_context(context) {}
    // Any thread.
    void Deliver(Delivery delivery);
    // Once every I/O thread has stopped: what was never drained is dropped, and with it
    // the connections it held.
    void Drop();

private:
    // On the I/O thread only.
    void Drain();

    net::io_context& m_context;
    std::mutex m_mutex;
    std::vector<Delivery> m_waiting; // guarded by m_mutex
    bool m_posted = false;           // guarded by m_mutex
    std::vector<Delivery> m_draining;
};

} // namespace

struct HttpServer::Context {
    std::vector<net::io_context*> workers;
    // One for each worker, in the same order.
    std::vector<std::unique_ptr<Mailbox>> mailboxes;
    std::size_t nextWorker = 0;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    Service& service;
    const Pictures& pictures;
    RateLimiter& limiter;
    AccessLog& accessLog;
    HttpOptions options;
    DescriptorPlan descriptors;
    ConnectionLimits connections;
    std::shared_ptr<spdlog::logger> log;
    bool blockingReads;

    // The accept loop's own state; only the accepting thread touches it.
    int spareDescriptor = -1;
    std::chrono::milliseconds backoff{0};
    std::size_t refusedWhileOut = 0;
    std::size_t refusedOverCap = 0;
    std::size_t refusedServerFull = 0;
    std::chrono::steady_clock::time_point lastRefusalLog{};

    Context(std::vector<net::io_context*> workerList, Service& serviceRef, const Pictures& picturesRef,
            RateLimiter& limiterRef, AccessLog& accessLogRef, HttpOptions optionsValue)
        : workers(std::move(workerList)), acceptor(*workers.front()), retry(*workers.front()), service(serviceRef),
          pictures(picturesRef), limiter(limiterRef), accessLog(accessLogRef), options(optionsValue),
          descriptors(PlanConnections(workers, optionsValue.maxConnectionsPerAddress)), connections(descriptors.limits),
          log(spdlog::default_logger()),
          blockingReads(serviceRef.StoreInUse().Reads() == Store::ReadCost::MayBlock) {
        for (net::io_context* worker : workers) {
            mailboxes.push_back(std::make_unique<Mailbox>(*worker));
        }
    }

    ~Context() {
        if (spareDescriptor >= 0) {
            ::close(spareDescriptor);
        }
    }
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

// A whole response, written straight to a connection that the server will not serve.
std::string RefusalText(http::status status, std::string_view message) {
    http::response<http::string_body> response{status, 11};
    response.set(http::field::server, "casino-server");
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.set(http::field::retry_after, "1");
    response.keep_alive(false);
    response.body() = Service::ErrorBody(message);
    response.prepare_payload();
    std::ostringstream text;
    text << response;
    return text.str();
}

// Takes in, without waiting, what the client sent beyond the point where the server
// stopped reading: closing over unread bytes sends a reset, and a reset can make the
// client drop the answer it has not read yet.
void TakeUnreadBytes(int descriptor) {
    char scratch[4096];
    for (int round = 0; round < 16 && ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT) > 0; ++round) {
    }
}

// Answers and closes without reading a request and without waiting: the refusal must
// cost the server next to nothing, whatever the number of connections that get it. What
// the client has sent already is read first, so that the close does not turn into a
// reset that would lose the answer.
void RefuseAtOnce(int descriptor, const std::string& response) {
    TakeUnreadBytes(descriptor);
    [[maybe_unused]] const ssize_t sent =
        ::send(descriptor, response.data(), response.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(descriptor, SHUT_WR);
}

const std::string& OverCapRefusal() {
    static const std::string text = RefusalText(http::status::too_many_requests, "too many connections from this address");
    return text;
}

const std::string& BusyRefusal() {
    static const std::string text = RefusalText(http::status::service_unavailable, "the server is busy");
    return text;
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, std::shared_ptr<HttpServer::Context> context, Mailbox& mailbox,
            ConnectionLimits::Ticket ticket, const RateLimiter::Address& address)
        : m_stream(std::move(socket)), m_context(std::move(context)), m_mailbox(mailbox), m_ticket(std::move(ticket)),
          m_address(address) {
        beast::error_code ignored;
        m_stream.socket().set_option(tcp::no_delay(true), ignored);
    }

    void Start() {
        net::dispatch(m_stream.get_executor(), beast::bind_front_handler(&Session::ReadNext, shared_from_this()));
    }

    // A reply from the store, on this connection's own thread.
    void Answer(Reply reply, unsigned version) { Respond(std::move(reply), version); }

private:
    using Parser = http::request_parser<http::string_body>;

    void ReadNext() {
        m_parser.emplace();
        m_parser->header_limit(HttpOptions::kHeaderLimit);
        m_parser->body_limit(HttpOptions::kBodyLimit);
        if (m_buffer.size() == 0) {
            // A new connection must speak within the first-byte time-out; between requests
            // a keep-alive connection may idle for the idle time-out. Once a request's
            // first byte arrives the whole request must follow within the read time-out,
            // so a slow client holds nothing for long.
            m_stream.expires_after(m_answered == 0 ? m_context->options.firstByteTimeout
                                                   : m_context->options.idleTimeout);
            m_stream.async_read_some(m_buffer.prepare(4096),
                                     beast::bind_front_handler(&Session::OnFirstBytes, shared_from_this()));
        } else {
            ReadRequest();
        }
    }

    void OnFirstBytes(beast::error_code error, std::size_t bytes) {
        if (error) {
            if (m_answered == 0 && error == beast::error::timeout) {
                // A connection that never said a word counts as a request refused.
                m_context->limiter.Allow(m_address, std::chrono::steady_clock::now());
            }
            Close();
            return;
        }
        m_buffer.commit(bytes);
        ReadRequest();
    }

    void ReadRequest() {
        m_stream.expires_after(m_context->options.readTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code error, std::size_t bytes) {
        if (!error) {
            const Framing framing = CheckFraming(m_parser->get());
            if (framing != Framing::Sound) {
                m_started = std::chrono::steady_clock::now();
                m_method = std::string(MethodText(m_parser->get().method()));
                m_path = "-";
                if (framing == Framing::NotImplemented) {
                    Fail(501, "the transfer coding is not implemented");
                } else {
                    Fail(400, "the body's length is ambiguous: Transfer-Encoding must end in chunked, alone");
                }
                return;
            }
            if (!m_parser->is_done()) {
                // The read time-out set for the header goes on running for the body.
                http::async_read(m_stream, m_buffer, *m_parser,
                                 beast::bind_front_handler(&Session::OnRead, shared_from_this()));
                return;
            }
        }
        OnRead(error, bytes);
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

    // Answers a request that cannot be served and closes the connection. The refusal takes
    // a token from the address's bucket, so a client that only sends rubbish is slowed
    // down as one that sends too much.
    void Fail(unsigned status, std::string_view message) {
        m_context->limiter.Allow(m_address, m_started);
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
        if (m_ticket.admission() == ConnectionLimits::Admission::Reserve) {
            // Every other connection is taken: this one answers /ping and nothing else.
            m_keepAlive = false;
            if (path != "/ping" || !get) {
                Respond(Reply{503, Service::ErrorBody("the server is busy"), {}}, version);
                return;
            }
        }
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
                    *reply = Reply{503, Service::ErrorBody("storage unavailable"), std::move(reply->deviceTag)};
                }
                Mailbox& mailbox = self->m_mailbox;
                mailbox.Deliver(Delivery{self, std::move(*reply), version});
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
        if (reply.status == 429 || reply.status == 503) {
            m_response.set(http::field::retry_after, "1");
        }
        if (reply.status != 204) {
            m_response.set(http::field::content_type, "application/json; charset=utf-8");
            m_response.set(http::field::cache_control, "no-store");
            m_response.body() = std::move(reply.body);
        }
        m_deviceTag = std::move(reply.deviceTag);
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
        m_deviceTag.clear();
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
        m_context->accessLog.Request(m_method, m_path, m_response.result_int(), micros, m_deviceTag);
        ++m_answered;
        if (error || !m_keepAlive) {
            Close();
            return;
        }
        ReadNext();
    }

    void Close() {
        TakeUnreadBytes(m_stream.socket().native_handle());
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    std::shared_ptr<HttpServer::Context> m_context;
    Mailbox& m_mailbox;
    ConnectionLimits::Ticket m_ticket;
    beast::flat_buffer m_buffer{HttpOptions::kHeaderLimit + HttpOptions::kBodyLimit + 4096};
    std::optional<Parser> m_parser;
    http::response<http::string_body> m_response;
    RateLimiter::Address m_address{};
    std::chrono::steady_clock::time_point m_started{};
    bool m_keepAlive = true;
    std::size_t m_answered = 0;
    std::string m_method;
    std::string m_path;
    std::string m_deviceTag;
};

void Mailbox::Deliver(Delivery delivery) {
    bool post = false;
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(delivery));
        post = !m_posted;
        m_posted = true;
    }
    if (post) {
        net::post(m_context, [this] { Drain(); });
    }
}

void Mailbox::Drain() {
    {
        const std::lock_guard lock(m_mutex);
        m_draining.swap(m_waiting);
        m_posted = false;
    }
    for (Delivery& delivery : m_draining) {
        delivery.session->Answer(std::move(delivery.reply), delivery.version);
    }
    // Both lists keep their room, so a steady stream of writes allocates nothing here.
    m_draining.clear();
}

void Mailbox::Drop() {
    std::vector<Delivery> dropped;
    {
        const std::lock_guard lock(m_mutex);
        dropped.swap(m_waiting);
    }
    m_draining.clear();
}

void Accept(const std::shared_ptr<HttpServer::Context>& context);

// Refusals come in floods; the log sums them up at most once a second.
void LogRefusals(HttpServer::Context& context, bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (context.refusedOverCap + context.refusedServerFull == 0 ||
        (!force && now - context.lastRefusalLog < std::chrono::seconds(1))) {
        return;
    }
    context.log->warn("refused {} connections over the cap of {} per address and {} with every connection taken",
                      context.refusedOverCap, context.connections.limits().perAddress, context.refusedServerFull);
    context.refusedOverCap = 0;
    context.refusedServerFull = 0;
    context.lastRefusalLog = now;
}

void Admit(const std::shared_ptr<HttpServer::Context>& context, tcp::socket socket) {
    beast::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) {
        return; // gone already
    }
    const RateLimiter::Address address = AddressKey(remote.address());
    ConnectionLimits::Ticket ticket = context->connections.Admit(address);
    switch (ticket.admission()) {
    case ConnectionLimits::Admission::AddressFull:
        RefuseAtOnce(socket.native_handle(), OverCapRefusal());
        ++context->refusedOverCap;
        LogRefusals(*context, false);
        return;
    case ConnectionLimits::Admission::ServerFull:
        RefuseAtOnce(socket.native_handle(), BusyRefusal());
        ++context->refusedServerFull;
        LogRefusals(*context, false);
        return;
    case ConnectionLimits::Admission::Served:
    case ConnectionLimits::Admission::Reserve:
        break;
    }
    // The connection moves to the next worker's context. Accepting on the acceptor's own
    // context and moving the descriptor keeps every pending accept tied to that one
    // context, which is what makes shutting down in order possible.
    net::io_context& worker = *context->workers[context->nextWorker];
    Mailbox& mailbox = *context->mailboxes[context->nextWorker];
    context->nextWorker = (context->nextWorker + 1) % context->workers.size();
    const tcp::endpoint::protocol_type protocol = remote.protocol();
    const auto descriptor = socket.release(error);
    if (!error) {
        tcp::socket moved(worker);
        moved.assign(protocol, descriptor, error);
        if (!error) {
            std::make_shared<Session>(std::move(moved), context, mailbox, std::move(ticket), address)->Start();
            return;
        }
    }
    context->log->warn("a new connection could not be handed over: {}", error.message());
}

// Out of descriptors, the listening socket stays readable and accept fails at once, over
// and over. The loop gives up its spare descriptor to take each waiting connection and
// refuse it politely, then waits before it tries again, longer each time, so that it does
// not spin and the connections it already has are served meanwhile.
void BackOff(const std::shared_ptr<HttpServer::Context>& context, const beast::error_code& error) {
    const bool outOfDescriptors = error == net::error::no_descriptors || error.value() == ENFILE;
    // The spare may have been lost to another thread at the last attempt.
    if (context->spareDescriptor < 0) {
        context->spareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    // Every connection waiting is taken and refused, one at a time through the spare.
    for (int round = 0; outOfDescriptors && context->spareDescriptor >= 0 && round < 1024; ++round) {
        ::close(context->spareDescriptor);
        const int accepted = ::accept4(context->acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) {
            RefuseAtOnce(accepted, BusyRefusal());
            ::close(accepted);
            ++context->refusedWhileOut;
        }
        context->spareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (accepted < 0) {
            break;
        }
    }
    if (context->backoff.count() == 0) {
        context->log->warn("accept failed: {}; accepting again in a moment", error.message());
        context->backoff = std::chrono::milliseconds(10);
    } else {
        context->backoff = std::min(context->backoff * 2, std::chrono::milliseconds(1000));
    }
    context->retry.expires_after(context->backoff);
    context->retry.async_wait([context](beast::error_code waitError) {
        if (!waitError) {
            Accept(context);
        }
    });
}

void Accept(const std::shared_ptr<HttpServer::Context>& context) {
    context->acceptor.async_accept([context](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted || !context->acceptor.is_open()) {
            return;
        }
        if (error) {
            BackOff(context, error);
            return;
        }
        if (context->backoff.count() != 0) {
            context->log->info("accepting again; {} connections were refused meanwhile", context->refusedWhileOut);
            context->backoff = std::chrono::milliseconds(0);
            context->refusedWhileOut = 0;
        }
        try {
            Admit(context, std::move(socket));
        } catch (const std::exception& failure) {
            // Whatever one connection runs into, the server goes on accepting.
            context->log->warn("a new connection could not be served: {}", failure.what());
        }
        Accept(context);
    });
}

} // namespace

HttpServer::HttpServer(std::vector<net::io_context*> workers, const tcp::endpoint& endpoint, Service& service,
                       const Pictures& pictures, RateLimiter& limiter, AccessLog& accessLog, HttpOptions options)
    : m_context(std::make_shared<Context>(std::move(workers), service, pictures, limiter, accessLog, options)) {
    tcp::acceptor& acceptor = m_context->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(HttpOptions::kBacklog);
    // Refusing through the spare descriptor takes the waiting connections with accept4,
    // which must never block.
    acceptor.non_blocking(true);
    // The refusals are made now: when they are needed the server may be short of
    // everything, descriptors included.
    static_cast<void>(OverCapRefusal());
    static_cast<void>(BusyRefusal());
    m_context->spareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const DescriptorPlan& plan = m_context->descriptors;
    m_context->log->info("serving up to {} connections, {} per address, and {} more in reserve for /ping "
                         "({} descriptors, {} open at start)",
                         plan.limits.budget, plan.limits.perAddress, plan.limits.reserve, plan.soft, plan.openAtStart);
}

HttpServer::~HttpServer() {
    // Undelivered replies hold their connections, and the connections hold the context
    // that holds the mailboxes: dropping them breaks the circle.
    for (const std::unique_ptr<Mailbox>& mailbox : m_context->mailboxes) {
        mailbox->Drop();
    }
}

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
