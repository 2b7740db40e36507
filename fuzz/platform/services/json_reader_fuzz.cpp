// Feeds arbitrary reply bodies to the JSON readers: they must never crash or throw, and
// the int and long readers must agree wherever a value fits in 32 bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto reply = casino::json::Parse(text);
    if (!reply || !reply->is_object()) {
        return 0;
    }
    for (const auto& [name, value] : reply->items()) {
        const std::int32_t asInt = casino::json::ReadInt(*reply, name);
        const auto asLong = casino::json::ReadLong(*reply, name);
        static_cast<void>(casino::json::ReadText(*reply, name));
        const bool fits = asLong && *asLong >= std::numeric_limits<std::int32_t>::min() &&
                          *asLong <= std::numeric_limits<std::int32_t>::max();
        if ((fits && asInt != *asLong) || (!fits && asInt != 0)) {
            std::abort();
        }
    }
    return 0;
}
