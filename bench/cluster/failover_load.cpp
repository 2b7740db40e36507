// Write load for the failover test: DEVICES devices, one thread and one keep-alive
// connection each, save ever larger balances through HOST:PORT until SIGTERM or SIGINT.
// Every acknowledged balance (a 200 with "ok") is written to ACKED as "device balance", so
// that the test can hold them against what the database kept. On stop it prints the
// writes made, acknowledged and refused, and every stretch longer than 0.2 s in which no
// write at all was acknowledged.
//
// Usage: casino_failover_load HOST PORT DEVICES ACKED

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

struct DeviceResult {
    std::vector<std::int64_t> acked;
    std::vector<Clock::time_point> ackTimes;
    std::int64_t attempts = 0;
    std::int64_t refused = 0;
};

// One device's loop: a balance one higher than the last attempt, every time, so that an
// acknowledged value is never sent again and a lost one shows.
void RunDevice(const std::string& host, const std::string& port, int index, DeviceResult& result) {
    const std::string device = "failover-" + std::to_string(index);
    boost::asio::io_context io;
    tcp::resolver resolver(io);
    std::optional<beast::tcp_stream> stream;
    beast::flat_buffer buffer;
    std::int64_t balance = 0;
    while (!g_stop) {
        try {
            if (!stream) {
                stream.emplace(io);
                stream->expires_after(std::chrono::seconds(5));
                stream->connect(resolver.resolve(host, port));
            }
            ++balance;
            ++result.attempts;
            http::request<http::string_body> request{http::verb::post, "/Zel/save_long_point_bank2.php", 11};
            request.set(http::field::host, host);
            request.set(http::field::content_type, "application/x-www-form-urlencoded");
            request.body() = "device_uid=" + device + "&user_name=Failover&game_point=" + std::to_string(balance) +
                             "&max_win_cash=0&max_win_hit=0";
            request.prepare_payload();
            stream->expires_after(std::chrono::seconds(20));
            http::write(*stream, request);
            http::response<http::string_body> response;
            http::read(*stream, buffer, response);
            if (response.result() == http::status::ok && response.body().find("\"ok\"") != std::string::npos) {
                result.acked.push_back(balance);
                result.ackTimes.push_back(Clock::now());
            } else {
                ++result.refused;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!response.keep_alive()) {
                stream.reset();
            }
        } catch (const std::exception&) {
            // Not acknowledged: the next attempt, after a pause as a client would make, sends a
            // higher balance on a new connection.
            ++result.refused;
            stream.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HOST PORT DEVICES ACKED\n", argv[0]);
        return 2;
    }
    const std::string host = argv[1];
    const std::string port = argv[2];
    const int devices = std::atoi(argv[3]);
    if (devices < 1 || devices > 1000) {
        std::fprintf(stderr, "DEVICES must be 1 to 1000\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    const Clock::time_point start = Clock::now();
    std::vector<DeviceResult> results(static_cast<std::size_t>(devices));
    std::vector<std::thread> threads;
    for (int index = 0; index < devices; ++index) {
        threads.emplace_back(RunDevice, host, port, index, std::ref(results[static_cast<std::size_t>(index)]));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::ofstream acked(argv[4]);
    std::int64_t attempts = 0;
    std::int64_t acknowledged = 0;
    std::int64_t refused = 0;
    std::vector<Clock::time_point> times;
    for (int index = 0; index < devices; ++index) {
        const DeviceResult& result = results[static_cast<std::size_t>(index)];
        for (const std::int64_t balance : result.acked) {
            acked << "failover-" << index << ' ' << balance << '\n';
        }
        attempts += result.attempts;
        acknowledged += static_cast<std::int64_t>(result.acked.size());
        refused += result.refused;
        times.insert(times.end(), result.ackTimes.begin(), result.ackTimes.end());
    }
    std::sort(times.begin(), times.end());

    std::printf("load: %d devices, %.1f s, %lld writes sent, %lld acknowledged, %lld refused or failed\n", devices,
                seconds, static_cast<long long>(attempts), static_cast<long long>(acknowledged),
                static_cast<long long>(refused));
    double unavailable = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = std::chrono::duration<double>(times[i] - times[i - 1]).count();
        if (gap > 0.2) {
            std::printf("outage: %.2f s without an acknowledged write, from %.2f s\n", gap,
                        std::chrono::duration<double>(times[i - 1] - start).count());
            unavailable += gap;
        }
    }
    std::printf("unavailable: %.2f s in all\n", unavailable);
    return 0;
}
