// Feeds arbitrary bytes to the form-body parser and the field checks, and holds them to
// their promises: accepted identifiers only use the allowed characters, accepted names
// and texts are valid UTF-8 within their lengths, accepted numbers are in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/form.h"
#include "server/settings.h"

namespace {

// Aborts instead of using assert, so a broken promise still stops the run in a build with NDEBUG.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For "é", bytes C3 A9, C3 & C0
// is C0 and counts, A9 & C0 is 80 and does not, giving 1. The result means something only for
// valid UTF-8, so callers check that first.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace casino::server;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Form> form = Form::Parse(body, error);
    if (!form) {
        // A refusal has to come with a message.
        Require(!error.empty());
        return 0;
    }
    Require(form->Size() <= Form::kMaxFields);

    const char* keys[] = {"device_uid", "user_name", "game_point", "sp_count", "buy_name"};
    // Each key goes through all four readers, whatever kind of value its name suggests.
    for (const char* key : keys) {
        {
            // A new reader for each check, so Ok() speaks of this one read alone.
            FieldReader reader(*form);
            const std::string device = reader.Device(key);
            if (reader.Ok()) {
                Require(!device.empty() && device.size() <= 128);
                for (const char c : device) {
                    Require((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                            c == '_' || c == '-');
                }
            }
        }
        {
            FieldReader reader(*form);
            const std::string name = reader.Name(key);
            if (reader.Ok()) {
                Require(IsValidUtf8(name) && CodePoints(name) <= 32);
                for (const char c : name) {
                    // Where char is signed, bytes from 0x80 up are negative; without the cast,
                    // valid non-ASCII names would fail this test.
                    Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
                }
            }
        }
        {
            FieldReader reader(*form);
            const std::string text = reader.Text(key);
            if (reader.Ok()) {
                Require(IsValidUtf8(text) && CodePoints(text) >= 1 && CodePoints(text) <= 64);
            }
        }
        {
            FieldReader reader(*form);
            const std::int64_t money = reader.Money(key);
            if (reader.Ok()) {
                Require(money >= -kMaxMoney && money <= kMaxMoney);
                // The raw field, parsed again, has to give the same number, so a clamped or
                // altered amount is caught.
                Require(ParseDecimal(*form->Find(key)) == money);
            }
        }
    }
    return 0;
}
