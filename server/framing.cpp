#include "server/framing.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace casino::server {

namespace http = boost::beast::http;

Framing CheckFraming(const http::request_header<>& request) {
    const auto [first, last] = request.equal_range(http::field::transfer_encoding);
    if (first == last) {
        return Framing::Sound;
    }
    // Both fields, or a coding in HTTP/1.0, leave the length to whoever guesses: such a
    // request is how bodies are smuggled past a proxy.
    if (request.count(http::field::content_length) != 0 || request.version() < 11) {
        return Framing::Refused;
    }
    std::vector<std::string> codings;
    for (auto field = first; field != last; ++field) {
        const std::string_view value(field->value().data(), field->value().size());
        std::size_t start = 0;
        while (start <= value.size()) {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            std::string_view coding = value.substr(start, comma - start);
            while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) {
                coding.remove_prefix(1);
            }
            while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) {
                coding.remove_suffix(1);
            }
            if (!coding.empty()) {
                std::string lower(coding);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                codings.push_back(std::move(lower));
            }
            start = comma + 1;
        }
    }
    if (codings.empty() || codings.back() != "chunked") {
        return Framing::Refused;
    }
    // The codings that HTTP registers but this server does not decode.
    static constexpr std::string_view kKnown[] = {"gzip", "x-gzip", "deflate", "compress", "x-compress"};
    Framing framing = Framing::Sound;
    for (std::size_t index = 0; index + 1 < codings.size(); ++index) {
        if (std::find(std::begin(kKnown), std::end(kKnown), codings[index]) == std::end(kKnown)) {
            return Framing::Refused; // unknown, or chunked more than once
        }
        framing = Framing::NotImplemented;
    }
    return framing;
}

} // namespace casino::server
