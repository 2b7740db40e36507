/*
 * Tests the curl-based HTTP client against a loopback server whose reply depends on the requested
 * path. A request is started with a callback and stays pending until Poll, called repeatedly by
 * the test, delivers or drops it. The path chooses the situation: an echo, an error status,
 * silence, an oversized body or a picture. The tests check the texts and status that come back,
 * the thread and order of completions, and what happens to requests that are cancelled or lose
 * their owner.
 */
#include <chrono>
#include <optional>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "loopback_server.h"
#include "platform/services/curl_http_client.h"

namespace casino {
namespace {

using testing::CannedReply;
using testing::LoopbackServer;
using testing::ReceivedRequest;

// Encodes a one-colour picture in memory, so no image file is needed. The buffer is fixed at 65536
// bytes, ample for the 3 by 2 picture used here, but a much larger one might not fit.
std::string PngBytes(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
    std::vector<char> buffer(65536);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument 0 leaves the stream open after saving. That is needed because the write
    // position read next is the length of the PNG, and the stream is closed by hand afterwards.
    IMG_SavePNG_RW(surface, stream, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(stream));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    // Built with an explicit length, since PNG data contains zero bytes that would cut off a plain
    // C string.
    return std::string(buffer.data(), size);
}

CannedReply Route(const ReceivedRequest& request) {
    const std::string& target = request.m_target;
    // Matched by prefix, so a query or a number after "/echo" comes back in the reply and tells
    // one request from another. The other special paths must match exactly.
    if (target.starts_with("/echo")) {
        return CannedReply{200, request.m_method + "\n" + target + "\n" + request.m_body};
    }
    if (target == "/missing") {
        return CannedReply{404, "no such page"};
    }
    if (target == "/broken") {
        return CannedReply{500, "server fault"};
    }
    if (target == "/never") {
        CannedReply reply;
        reply.m_never = true;
        return reply;
    }
    if (target == "/big-declared") {
        // 9 MiB is 9437184 bytes, over the client's default cap of 8388608, and the length is
        // announced in the header.
        return CannedReply{200, std::string(9U * 1024U * 1024U, 'x')};
    }
    if (target == "/big-streamed") {
        CannedReply reply{200, std::string(9U * 1024U * 1024U, 'y')};
        // Without an announced length the client can't refuse the reply from its header and has to
        // notice the cap while the bytes arrive.
        reply.m_sendLength = false;
        return reply;
    }
    if (target == "/just-under") {
        // Exactly 8 * 1024 * 1024 = 8388608 bytes, the largest body that must still be accepted.
        return CannedReply{200, std::string(8U * 1024U * 1024U, 'z')};
    }
    if (target == "/picture.png") {
        return CannedReply{200, PngBytes(3, 2), "image/png"};
    }
    // Any other path succeeds with text, which gives the picture test a reply that is good HTTP
    // but can't be decoded.
    return CannedReply{200, "plain text, not a picture"};
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpLimits ShortLimits() const {
        HttpLimits limits;
        limits.m_connectTimeoutSeconds = 1.0;
        // The server accepts the connection and then stays silent, so this total limit, not the
        // connect limit, ends the wait for "/never".
        limits.m_totalTimeoutSeconds = 0.4;
        return limits;
    }

    // Polls the way the frame loop does until nothing is pending.
    void PollUntilIdle(HttpClient& client) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Dropped requests leave the pending count as well, so the loop ends for them too. The 20
        // second limit keeps a stuck request from hanging the whole run.
        while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion returns only from this helper, and it needs a function returning void,
        // which is why Fetch reads its result separately.
        ASSERT_EQ(client.PendingCount(), 0U);
    }

    HttpResult Fetch(HttpClient& client, const std::string& url) {
        std::optional<HttpResult> result;
        // The callback writes to a local of this method, so the polling has to be finished before
        // the method returns.
        client.Get(url, [&result](const HttpResult& reply) { result = reply; });
        PollUntilIdle(client);
        EXPECT_TRUE(result.has_value());
        return result.value_or(HttpResult{});
    }

    LoopbackServer m_server{Route};
};

TEST_F(HttpClientTest, GetDeliversTextAndStatusOnThePollingThread) {
    CurlHttpClient client;
    const auto pollingThread = std::this_thread::get_id();
    std::optional<HttpResult> result;
    std::thread::id completionThread;
    client.Get(m_server.Address("/echo?a=1"), [&](const HttpResult& reply) {
        result = reply;
        completionThread = std::this_thread::get_id();
    });
    // Holds even if the server has already answered, because the callback may only run inside
    // Poll. Callers can thus finish their own setup after Get without being interrupted.
    EXPECT_FALSE(result.has_value()) << "a completion must wait for Poll";
    PollUntilIdle(client);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsSuccess()) << result->m_error;
    EXPECT_EQ(result->m_status, 200);
    EXPECT_EQ(result->m_text, "GET\n/echo?a=1\n");
    EXPECT_EQ(completionThread, pollingThread);
}

TEST_F(HttpClientTest, FormPostKeepsOrderAndPercentEncodesUnusualCharacters) {
    CurlHttpClient client;
    std::optional<HttpResult> result;
    // Chosen for the encoder's edge cases. A real plus sign must become %2B so it isn't read as a
    // space, a line break becomes %0A, and the emoji's four UTF-8 bytes give four escapes. A field
    // with an empty value still sends its name, as "empty=".
    const FormFields fields = {
        {"device_uid", "ab12"},
        {"user_name", "Zoë & Ann=1+1 100%"},
        {"note", "line1\nline2/?#"},
        {"empty", ""},
        {"emoji", "\xF0\x9F\x83\x8F"},
    };
    client.PostForm(m_server.Address("/echo"), fields, [&](const HttpResult& reply) { result = reply; });
    PollUntilIdle(client);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->IsSuccess()) << result->m_error;
    EXPECT_EQ(result->m_text, "POST\n/echo\n"
                              "device_uid=ab12&user_name=Zo%C3%AB%20%26%20Ann%3D1%2B1%20100%25"
                              "&note=line1%0Aline2%2F%3F%23&empty=&emoji=%F0%9F%83%8F");
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1U);
    // The header tells the server how to split the body, so correct encoding alone would not be
    // enough.
    EXPECT_NE(requests[0].m_headers.find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(HttpClientTest, FailuresCarryTheirTexts) {
    struct Case {
        const char* m_path;
        long m_status;
        std::string m_error;
        std::string m_text;
    };
    // A reply with an error status keeps its status and body, so a caller can show the server's
    // text. A reply over the cap counts as a transport failure: status 0, and the part already
    // received is not handed out.
    const Case cases[] = {
        {"/missing", 404, "HTTP 404", "no such page"},
        {"/broken", 500, "HTTP 500", "server fault"},
        {"/big-declared", 0, "the reply is larger than 8388608 bytes", ""},
        {"/big-streamed", 0, "the reply is larger than 8388608 bytes", ""},
    };
    // One client serves the four cases in turn, so a failure must not leave anything behind that
    // spoils the next request.
    CurlHttpClient client;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.m_path);
        const HttpResult result = Fetch(client, m_server.Address(one.m_path));
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_EQ(result.m_status, one.m_status);
        EXPECT_EQ(result.m_error, one.m_error);
        EXPECT_EQ(result.m_text, one.m_text);
    }
}

TEST_F(HttpClientTest, ABodyOfExactlyTheCapArrives) {
    CurlHttpClient client;
    const HttpResult result = Fetch(client, m_server.Address("/just-under"));
    EXPECT_TRUE(result.IsSuccess()) << result.m_error;
    EXPECT_EQ(result.m_text.size(), 8U * 1024U * 1024U);
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
    CurlHttpClient client(ShortLimits());
    const auto started = std::chrono::steady_clock::now();
    const HttpResult result = Fetch(client, m_server.Address("/never"));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.m_status, 0);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(result.m_error.find("imed out"), std::string::npos) << result.m_error;
    // Far above the 0.4 second limit to allow for a slow machine, yet low enough to show that the
    // short limits were used.
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, TransportErrorsAndRefusedSchemes) {
    CurlHttpClient client(ShortLimits());
    // A port nobody listens on: the listener of a server that is gone.
    std::string closedPort;
    {
        // The address is copied out before the server is destroyed at the end of the block, which
        // leaves a port that was just in use and is now closed.
        LoopbackServer gone{Route};
        closedPort = gone.Address("/echo");
    }
    // A refused connection, a scheme other than HTTP and a malformed address all have to end in a
    // completion with an error text, as Fetch would otherwise wait until its deadline.
    for (const std::string& url : {closedPort, std::string("file:///etc/passwd"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        const HttpResult result = Fetch(client, url);
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_EQ(result.m_status, 0);
        EXPECT_FALSE(result.m_error.empty());
        EXPECT_TRUE(result.m_text.empty());
    }
}

TEST_F(HttpClientTest, ACompletionWhoseOwnerIsGoneDoesNotRun) {
    CurlHttpClient client;
    auto owner = std::make_shared<int>(1);
    bool ownedRan = false;
    bool unownedRan = false;
    bool cancelledRan = false;
    // The client gets only a weak pointer, so the request does not keep its owner alive. Once the
    // last shared pointer is gone the callback must be skipped, even if the reply arrives.
    client.Get(m_server.Address("/echo"), [&](const HttpResult&) { ownedRan = true; },
               RequestOwner(std::weak_ptr<const void>(owner)));
    client.Get(m_server.Address("/echo"), [&](const HttpResult&) { unownedRan = true; });
    const RequestId cancelled = client.Get(m_server.Address("/echo"), [&](const HttpResult&) { cancelledRan = true; });
    // Both happen before the first Poll, so neither callback has had a chance to run. The third
    // request has no owner and proves that the others were dropped singly.
    owner.reset();
    client.Cancel(cancelled);
    PollUntilIdle(client);
    EXPECT_FALSE(ownedRan);
    EXPECT_FALSE(cancelledRan);
    EXPECT_TRUE(unownedRan);
}

TEST_F(HttpClientTest, ACompletionMayStartTheNextRequest) {
    CurlHttpClient client;
    std::vector<std::string> texts;
    client.Get(m_server.Address("/echo/1"), [&](const HttpResult& first) {
        texts.push_back(first.m_text);
        // Starts a request from inside Poll, so the client has to cope with its pending requests
        // growing while it delivers one. The new request is counted before Poll returns, which
        // keeps the polling loop going until the second reply.
        client.Get(m_server.Address("/echo/2"), [&](const HttpResult& second) { texts.push_back(second.m_text); });
    });
    PollUntilIdle(client);
    EXPECT_EQ(texts, (std::vector<std::string>{"GET\n/echo/1\n", "GET\n/echo/2\n"}));
}

TEST_F(HttpClientTest, ManyRequestsInFlightAllCompleteWithTheirOwnReplies) {
    CurlHttpClient client;
    constexpr int kCount = 24;
    // Sized in advance so each callback can fill its own slot, whatever order the replies arrive
    // in.
    std::vector<std::string> texts(kCount);
    for (int index = 0; index < kCount; ++index) {
        const std::string path = "/echo/" + std::to_string(index);
        client.PostForm(m_server.Address(path), {{"n", std::to_string(index)}},
                        [&texts, index](const HttpResult& reply) { texts[static_cast<std::size_t>(index)] = reply.m_text; });
    }
    // No completion can have run without a Poll, so the count is exact even if some replies are
    // already in.
    EXPECT_EQ(client.PendingCount(), static_cast<std::size_t>(kCount));
    PollUntilIdle(client);
    for (int index = 0; index < kCount; ++index) {
        EXPECT_EQ(texts[static_cast<std::size_t>(index)],
                  "POST\n/echo/" + std::to_string(index) + "\nn=" + std::to_string(index));
    }
}

TEST_F(HttpClientTest, PicturesAreDecodedAndOtherBodiesAreErrors) {
    CurlHttpClient client;
    std::optional<PictureResult> picture;
    std::optional<PictureResult> text;
    // The result comes as an rvalue and is moved out, so the test takes over the decoded picture
    // and can use it after the callback.
    client.GetPicture(m_server.Address("/picture.png"), [&](PictureResult&& result) { picture = std::move(result); });
    client.GetPicture(m_server.Address("/text"), [&](PictureResult&& result) { text = std::move(result); });
    PollUntilIdle(client);
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->IsSuccess()) << picture->m_error;
    ASSERT_TRUE(picture->m_picture.IsValid());
    EXPECT_EQ(picture->m_picture.Width(), 3);
    EXPECT_EQ(picture->m_picture.Height(), 2);
    ASSERT_TRUE(text.has_value());
    // The server answered this path with status 200, so the failure comes from decoding the body
    // and not from the transfer.
    EXPECT_FALSE(text->IsSuccess());
    EXPECT_FALSE(text->m_picture.IsValid());
    EXPECT_EQ(text->m_error, "the reply is not a picture");
}

} // namespace
} // namespace casino
