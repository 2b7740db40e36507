// casino-server: the game server. Reads its settings, opens the store, and serves the
// game's scripts and pictures over HTTP/1.1 until SIGINT or SIGTERM; SIGHUP reloads the
// settings file.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <spdlog/async.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "server/access_log.h"
#include "server/clock.h"
#include "server/command_line.h"
#include "server/http_server.h"
#include "server/pictures.h"
#include "server/rate_limiter.h"
#include "server/service.h"
#include "server/settings.h"
#include "server/store.h"

namespace {

using namespace casino::server;

constexpr const char* kVersion = "casino-server 1.0";

// Standard error, written in blocks of whole lines rather than a system call per line.
// Warnings and errors flush at once; the rest at least every second.
class BufferedStderrSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    ~BufferedStderrSink() override { flush_(); }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        m_buffer.append(formatted.data(), formatted.size());
        if (m_buffer.size() >= kBlock) {
            flush_();
        }
    }

    void flush_() override {
        WriteLogBlock(m_buffer);
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kBlock = 16 * 1024;
    std::string m_buffer;
};

// The server's messages go through a queue to their own thread and drop the oldest lines
// when the queue is full, so logging never holds up a request. The per-request lines are
// many more and take a cheaper way of their own (AccessLog).
void StartLogging() {
    spdlog::init_thread_pool(65536, 1);
    auto sink = std::make_shared<BufferedStderrSink>();
    auto logger = std::make_shared<spdlog::async_logger>("casino-server", std::move(sink), spdlog::thread_pool(),
                                                         spdlog::async_overflow_policy::overrun_oldest);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
    spdlog::flush_every(std::chrono::seconds(1));
}

std::filesystem::path FromEnvironment(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / fallbackBelowHome;
}

// Serving ten thousand keep-alive connections needs more descriptors than the usual soft
// limit of 1024.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Run(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (line.version) {
        std::puts(kVersion);
        return 0;
    }

    std::optional<std::filesystem::path> configFile = line.config;
    if (!configFile) {
        const std::filesystem::path fallback =
            FromEnvironment("XDG_CONFIG_HOME", ".config") / "casino-server" / "casino-server.toml";
        std::error_code ignored;
        if (std::filesystem::exists(fallback, ignored)) {
            configFile = fallback;
        }
    }
    Settings settings;
    if (configFile) {
        settings = LoadSettingsFile(*configFile, settings);
    }
    // What the file said of [server], before the command line has its say: a reload
    // compares against this.
    const StartSettings fileStart = settings.start;
    StartSettings& start = settings.start;
    if (line.listen) {
        start.listen = *line.listen;
    }
    if (line.threads) {
        start.ioThreads = *line.threads;
    }
    if (line.pictures) {
        start.pictures = *line.pictures;
    }
    start.dataDir = line.dataDir ? *line.dataDir : FromEnvironment("XDG_DATA_HOME", ".local/share") / "casino-server";
    if (line.database) {
        start.database = *line.database;
    }
    if (start.database.empty()) {
        start.database = "sqlite:" + (start.dataDir / "casino-server.sqlite3").string();
    }
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    if (start.ioThreads == 0) {
        start.ioThreads = cores;
    }
    const boost::asio::ip::tcp::endpoint endpoint = ParseListen(start.listen);

    std::filesystem::create_directories(start.dataDir);
    RaiseDescriptorLimit();

    std::unique_ptr<Store> store = OpenStore(start.database, StoreOptions{start.databasePool});
    const bool sqlite = start.database.starts_with("sqlite:");

    SettingsHolder holder(settings.live);
    const SystemClock clock;
    Service service(*store, clock, holder);
    RateLimiter limiter(holder);
    // Declared before the contexts, so it is stopped and written out after every I/O
    // thread has finished.
    AccessLog accessLog(holder);

    const std::filesystem::path pictureFolder = start.pictures ? *start.pictures : Pictures::DefaultFolder();
    std::vector<std::string> missing;
    const Pictures pictures = Pictures::Load(pictureFolder, missing);
    if (!missing.empty()) {
        spdlog::warn("{} of {} pictures are missing in {} (first: {}); they answer 404", missing.size(),
                     Pictures::Names().size(), pictureFolder.string(), missing.front());
    }

    // The contexts go down with the accepting one last, since every connection shares it;
    // everything that uses them is declared after them and so goes first.
    struct Contexts {
        std::vector<std::unique_ptr<boost::asio::io_context>> all;
        ~Contexts() {
            while (!all.empty()) {
                all.pop_back();
            }
        }
    } owned;
    std::vector<std::unique_ptr<boost::asio::io_context>>& contexts = owned.all;
    std::vector<boost::asio::io_context*> workers;
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    std::vector<WorkGuard> keepRunning;
    for (unsigned index = 0; index < start.ioThreads; ++index) {
        contexts.push_back(std::make_unique<boost::asio::io_context>(1));
        workers.push_back(contexts.back().get());
        keepRunning.push_back(boost::asio::make_work_guard(*contexts.back()));
    }
    boost::asio::io_context& io = *contexts.front();
    const auto stopAll = [&] {
        for (const auto& context : contexts) {
            context->stop();
        }
    };
    HttpServer server(workers, endpoint, service, pictures, limiter, accessLog, HttpOptions::From(start));
    server.Start();

    boost::asio::signal_set stopSignals(io, SIGINT, SIGTERM);
    stopSignals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (!error) {
            spdlog::info("signal {}: stopping", signal);
            server.Stop();
            stopAll();
        }
    });
    boost::asio::signal_set reloadSignal(io, SIGHUP);
    std::function<void()> waitForReload;
    waitForReload = [&] {
        reloadSignal.async_wait([&](const boost::system::error_code& error, int) {
            if (error) {
                return;
            }
            if (!configFile) {
                spdlog::info("SIGHUP: there is no settings file to reload");
            } else {
                try {
                    const Settings reloaded = LoadSettingsFile(*configFile, Settings{});
                    holder.Replace(reloaded.live);
                    spdlog::info("SIGHUP: settings reloaded from {}", configFile->string());
                    if (reloaded.start != fileStart) {
                        spdlog::warn("SIGHUP: the [server] settings only change with a restart");
                    }
                } catch (const std::exception& failure) {
                    spdlog::error("SIGHUP: settings kept, the file is not valid: {}", failure.what());
                }
            }
            waitForReload();
        });
    };
    waitForReload();

    const boost::asio::ip::tcp::endpoint bound = server.LocalEndpoint();
    const std::string address = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                         : bound.address().to_string();
    spdlog::info("listening on {}:{} with {} I/O threads, store {}, data {}", address, bound.port(), start.ioThreads,
                 sqlite ? start.database : std::string("postgresql"), start.dataDir.string());
    std::printf("casino-server listening on %s:%u\n", address.c_str(), static_cast<unsigned>(bound.port()));
    std::fflush(stdout);

    std::vector<std::thread> threads;
    threads.reserve(start.ioThreads - 1);
    for (unsigned index = 1; index < start.ioThreads; ++index) {
        threads.emplace_back([context = contexts[index].get()] { context->run(); });
    }
    io.run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Answer what the store still holds, to stopped but living I/O contexts.
    store.reset();
    spdlog::info("stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    StartLogging();
    int status = 1;
    try {
        status = Run(argc, argv);
    } catch (const std::exception& error) {
        spdlog::error("{}", error.what());
        spdlog::default_logger()->flush();
        spdlog::shutdown();
        std::fprintf(stderr, "casino-server: %s\n", error.what());
        return 2;
    }
    spdlog::default_logger()->flush();
    spdlog::shutdown();
    return status;
}
