// Feeds arbitrary settings files to the parser: it must never crash or throw, and a file
// it accepts keeps the server address an http or https one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/log.h"
#include "platform/services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        casino::log::SetLevel(casino::log::Level::Error);
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const casino::SettingsResult result = casino::ParseSettings(text, "fuzz");
    if (result.m_error.empty()) {
        const std::string_view address = result.m_settings.m_serverBaseAddress;
        if (!address.starts_with("http://") && !address.starts_with("https://")) {
            std::abort();
        }
    }
    return 0;
}
