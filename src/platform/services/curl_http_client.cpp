/*
 * Runs HTTP requests side by side on one curl multi handle, without threads of its own. Get,
 * PostForm and GetPicture each fill a Transfer and pass it to Start, which configures a curl
 * handle and files the transfer under a new id. Poll moves the network along, takes ended
 * transfers out of the map and lets Finish turn each result into a text or picture completion.
 * Failures to start take the same path, so callers hear of them from Poll and not from the call
 * that made the request.
 */
#include "platform/services/curl_http_client.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <curl/curl.h>

#include "platform/log.h"

namespace casino {

namespace {

// curl_global_init has to come before other curl use and belongs to the whole process, so several
// clients share this one call.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl reads a timeout of 0 as "use the default" or "no limit", so tiny values are raised to 1:
// 0.0004 s rounds to 0 and becomes 1 ms, while 15 s becomes 15000.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0))); }

enum class ReplyKind { Text, Picture };

} // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes: a space gives "%20" and the
// bytes C3 A9 give "%C3%A9". The cast to unsigned char matters, because a negative char would
// index outside kHex.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded.push_back(character);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4U]);
            encoded.push_back(kHex[byte & 0x0FU]);
        }
    }
    return encoded;
}

// Names and values are encoded separately, so a separator inside them cannot split a field: "a b"
// with "1&2" gives "a%20b=1%262". Each field adds at least "=", which makes the empty-body test a
// reliable sign of the first field.
std::string EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) {
            body.push_back('&');
        }
        body += PercentEncode(name);
        body.push_back('=');
        body += PercentEncode(value);
    }
    return body;
}

struct CurlHttpClient::State {
    struct Transfer {
        RequestId m_id = 0;
        CURL* m_easy = nullptr;
        ReplyKind m_kind = ReplyKind::Text;
        std::string m_body;
        // Curl keeps only a pointer to this text, so it must stay unchanged while the handle is in
        // use.
        std::string m_formBody;
        // Tells Finish that Receive stopped the transfer, which curl itself reports merely as a
        // write error.
        bool m_tooLarge = false;
        std::size_t m_limit = 0;
        // Curl writes here through a stored pointer. Transfers are held by unique_ptr, so the
        // address stays the same when ownership moves from the map to Poll's list.
        char m_errorText[CURL_ERROR_SIZE] = {};
        TextCompletion m_textDone;
        PictureCompletion m_pictureDone;
        RequestOwner m_owner;
    };

    HttpLimits m_limits;
    CURLM* m_multi = nullptr;
    RequestId m_nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;

    // Checks the size before appending, so the body never grows past the limit. With a limit of 10
    // and 8 bytes held, 2 more are accepted and 3 more end the transfer.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context) {
        auto* transfer = static_cast<Transfer*>(context);
        const std::size_t bytes = size * count;
        if (transfer->m_body.size() + bytes > transfer->m_limit) {
            transfer->m_tooLarge = true;
            return 0; // Makes curl stop with a write error.
        }
        transfer->m_body.append(data, bytes);
        return bytes;
    }

    // Returns an id even when curl refuses the request. Such a transfer stays in the map with a
    // null handle until the next Poll reports it, so the caller has the id before a completion
    // runs.
    RequestId Start(std::string url, std::unique_ptr<Transfer> transfer) {
        const RequestId id = m_nextId++;
        transfer->m_id = id;
        transfer->m_limit = m_limits.m_bodyLimitBytes;
        CURL* easy = curl_easy_init();
        transfer->m_easy = easy;
        if (easy == nullptr) {
            log::Error("http: no transfer could be created for {}", url);
        } else {
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            // Keeps curl from using signals for timeouts, as these would affect the whole process.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(m_limits.m_connectTimeoutSeconds));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(m_limits.m_totalTimeoutSeconds));
            // Ends the transfer early when the server announces too large a size; Receive covers
            // replies whose size is not known beforehand.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.m_bodyLimitBytes));
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "casino/0.1");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::Receive);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->m_errorText);
            // Lets Poll find the transfer again from the bare curl handle in a message.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        }
        m_transfers.emplace(id, std::move(transfer));
        // The local pointer is empty after the move, so the transfer is reached through the map
        // from here on.
        Transfer& started = *m_transfers[id];
        if (easy != nullptr && curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            log::Error("http: the transfer for {} could not be started", url);
            curl_easy_cleanup(easy);
            started.m_easy = nullptr;
        }
        return id;
    }

    // Picks one error text, most specific cause first, and calls the completion that fits the kind
    // of request. An HTTP error such as 404 gives "HTTP 404" but keeps its status, and a text
    // request also gets the body; a transport failure reports status 0 and no body.
    void Finish(Transfer& transfer, CURLcode code) {
        long status = 0;
        if (transfer.m_easy != nullptr) {
            curl_easy_getinfo(transfer.m_easy, CURLINFO_RESPONSE_CODE, &status);
        }
        std::string error;
        if (transfer.m_easy == nullptr) {
            error = "the request could not be started";
        } else if (transfer.m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = fmt::format("the reply is larger than {} bytes", transfer.m_limit);
        } else if (code != CURLE_OK) {
            error = transfer.m_errorText[0] != '\0' ? std::string(transfer.m_errorText) : curl_easy_strerror(code);
        } else if (status >= 400) {
            error = fmt::format("HTTP {}", status);
        }
        if (code != CURLE_OK) {
            // Whatever arrived before a transport failure is not a reply.
            status = 0;
            transfer.m_body.clear();
        }
        // Checked right before the call, because a completion run earlier in the same Poll may
        // have ended this owner.
        if (!transfer.m_owner.IsAlive()) {
            return;
        }
        if (transfer.m_kind == ReplyKind::Text) {
            HttpResult result{std::move(transfer.m_body), status, std::move(error)};
            if (transfer.m_textDone) {
                transfer.m_textDone(result);
            }
            return;
        }
        PictureResult result;
        result.m_status = status;
        // Only a reply without an error is decoded; a decoding failure can then fill the same
        // error text.
        if (error.empty()) {
            result.m_picture = DecodePicture(transfer.m_body, &error);
        }
        result.m_error = std::move(error);
        if (transfer.m_pictureDone) {
            transfer.m_pictureDone(std::move(result));
        }
    }

    // A handle must leave the multi handle before it is cleaned up. Nulling the pointer makes a
    // second call harmless.
    void Release(Transfer& transfer) {
        if (transfer.m_easy != nullptr) {
            curl_multi_remove_handle(m_multi, transfer.m_easy);
            curl_easy_cleanup(transfer.m_easy);
            transfer.m_easy = nullptr;
        }
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : m_state(std::make_unique<State>()) {
    InitialiseCurlOnce();
    m_state->m_limits = limits;
    m_state->m_multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Requests still under way are dropped without calling their completions. The easy handles go
    // first, the multi handle last.
    for (auto& [id, transfer] : m_state->m_transfers) {
        m_state->Release(*transfer);
    }
    m_state->m_transfers.clear();
    curl_multi_cleanup(m_state->m_multi);
}

RequestId CurlHttpClient::Get(std::string url, TextCompletion done, RequestOwner owner) {
    auto transfer = std::make_unique<State::Transfer>();
    transfer->m_kind = ReplyKind::Text;
    transfer->m_textDone = std::move(done);
    transfer->m_owner = std::move(owner);
    return m_state->Start(std::move(url), std::move(transfer));
}

RequestId CurlHttpClient::PostForm(std::string url, FormFields fields, TextCompletion done, RequestOwner owner) {
    auto transfer = std::make_unique<State::Transfer>();
    transfer->m_kind = ReplyKind::Text;
    transfer->m_formBody = EncodeForm(fields);
    transfer->m_textDone = std::move(done);
    transfer->m_owner = std::move(owner);
    // Taken before ownership moves into Start; the map then holds the same object, so the pointer
    // remains valid.
    State::Transfer* started = transfer.get();
    const RequestId id = m_state->Start(std::move(url), std::move(transfer));
    // Setting the body after Start is in time because the transfer does not advance before Poll.
    // CURLOPT_POSTFIELDS also turns the request into a POST.
    if (started->m_easy != nullptr) {
        // The body lives in the transfer, which outlives the curl handle.
        curl_easy_setopt(started->m_easy, CURLOPT_POSTFIELDS, started->m_formBody.c_str());
        curl_easy_setopt(started->m_easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(started->m_formBody.size()));
    }
    return id;
}

RequestId CurlHttpClient::GetPicture(std::string url, PictureCompletion done, RequestOwner owner) {
    auto transfer = std::make_unique<State::Transfer>();
    transfer->m_kind = ReplyKind::Picture;
    transfer->m_pictureDone = std::move(done);
    transfer->m_owner = std::move(owner);
    return m_state->Start(std::move(url), std::move(transfer));
}

// The completion of a request removed here is never called. An id that is unknown or has already
// left the map is ignored.
void CurlHttpClient::Cancel(RequestId id) {
    const auto found = m_state->m_transfers.find(id);
    if (found == m_state->m_transfers.end()) {
        return;
    }
    m_state->Release(*found->second);
    m_state->m_transfers.erase(found);
}

void CurlHttpClient::Poll() {
    State& state = *m_state;
    if (state.m_transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(state.m_multi, &running);

    // Collect first and complete afterwards: a completion may start or cancel requests.
    std::vector<std::pair<std::unique_ptr<State::Transfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(state.m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        State::Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Read before the handle is removed below, since curl's message does not survive that
        // removal.
        const CURLcode code = message->data.result;
        if (transfer == nullptr) {
            continue;
        }
        const auto found = state.m_transfers.find(transfer->m_id);
        if (found == state.m_transfers.end()) {
            continue;
        }
        curl_multi_remove_handle(state.m_multi, transfer->m_easy);
        // Ownership moves to the list before the erase, so the transfer lives on until its
        // completion has run.
        finished.emplace_back(std::move(found->second), code);
        state.m_transfers.erase(found);
    }
    // Transfers that never got a curl handle fail at once.
    for (auto entry = state.m_transfers.begin(); entry != state.m_transfers.end();) {
        if (entry->second->m_easy == nullptr) {
            finished.emplace_back(std::move(entry->second), CURLE_FAILED_INIT);
            entry = state.m_transfers.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto& [transfer, code] : finished) {
        // The handle is cleaned up only afterwards, because Finish still reads the response code
        // from it.
        state.Finish(*transfer, code);
        if (transfer->m_easy != nullptr) {
            curl_easy_cleanup(transfer->m_easy);
            transfer->m_easy = nullptr;
        }
    }
}

// Includes requests that failed to start and await Poll; finished ones have left the map before
// their completions run.
std::size_t CurlHttpClient::PendingCount() const { return m_state->m_transfers.size(); }

} // namespace casino
