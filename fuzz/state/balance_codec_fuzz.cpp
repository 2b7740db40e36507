// Feeds arbitrary stored texts to the balance reader: it must never crash, and whatever
// it accepts must write back to a text that reads as the same balance.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/balance_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto balance = casino::DecodeBalance(text)) {
        if (casino::DecodeBalance(casino::EncodeBalance(*balance)) != balance) {
            std::abort();
        }
    }
    return 0;
}
