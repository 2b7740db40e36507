/*
 * Gives a desktop machine a stable identifier and passes background and quit requests to the
 * window's hooks. The constructor looks for a machine identity in the given file, then in the
 * D-Bus file, then in the data folder, where one is made if missing. It stores only a salted hash
 * of what it found. The hooks are set later and may be absent, which both requests allow for.
 */
#include "platform/services/device_info.h"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include <openssl/evp.h>

#include "platform/log.h"
#include "platform/random.h"

namespace casino {

namespace {

// Strips the end only, so "abc \r\n" becomes "abc" and leading spaces stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Reads at most 256 bytes. A missing file and a blank one both give an empty string, so callers
// need a single test to move on to the next source.
std::string ReadSmallFile(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        return {};
    }
    std::string text(256, '\0');
    input.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(input.gcount()));
    return Trimmed(std::move(text));
}

// A machine without a machine identity still needs a stable one: make a random one
// once and keep it beside the player's data.
std::string KeptMachineId(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "machine-id";
    if (std::string kept = ReadSmallFile(file); !kept.empty()) {
        return kept;
    }
    std::ostringstream made;
    made << std::hex;
    for (int part = 0; part < 2; ++part) {
        made << Random::Instance().NextU64();
    }
    // The error_code form does not throw; a folder that could not be made shows up as a failed
    // stream below.
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output << made.str() << '\n';
    if (!output) {
        log::Warn("device: no machine identity and none could be kept in {}; the identifier changes every run",
                  dataFolder.string());
    }
    return made.str();
}

} // namespace

DesktopDevice::DesktopDevice(const PlatformSettings& settings, std::filesystem::path machineIdFile)
    : m_modelName(settings.m_modelName), m_apiLevel(settings.m_apiLevel) {
    std::string machineId = ReadSmallFile(machineIdFile);
    if (machineId.empty()) {
        machineId = ReadSmallFile("/var/lib/dbus/machine-id");
    }
    if (machineId.empty()) {
        machineId = KeptMachineId(settings.m_dataFolder);
    }
    // The salt makes the same machine yield different identifiers for different salts.
    m_identifier = MakeIdentifier(machineId, settings.m_deviceSalt);
    log::Info("device: identifier {}..., model \"{}\", API level {}", Abbreviated(m_identifier), m_modelName,
              m_apiLevel);
}

// Each byte becomes two digits, high half first, so the 32 bytes of SHA-256 give 64 characters and
// 0x3f gives "3f". The first failing step skips the others and the result is empty.
std::string DesktopDevice::MakeIdentifier(std::string_view machineId, std::string_view salt) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, machineId.data(), machineId.size()) == 1 &&
                        EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
                        EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    // Accepts null, so it serves the failure path too.
    EVP_MD_CTX_free(context);
    if (!hashed) {
        log::Error("device: SHA-256 is not available");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2U);
    for (unsigned int index = 0; index < length; ++index) {
        hex.push_back(kHex[digest[index] >> 4U]);
        hex.push_back(kHex[digest[index] & 0x0FU]);
    }
    return hex;
}

std::string DesktopDevice::Abbreviated(const std::string& identifier) { return identifier.substr(0, 8); }

void DesktopDevice::SendToBackground() {
    if (m_hooks.m_minimise) {
        m_hooks.m_minimise();
    } else {
        log::Info("device: no window to send to the background");
    }
}

void DesktopDevice::Quit() {
    // Set before the hook runs, so the request is recorded with or without a window.
    m_quitRequested = true;
    if (m_hooks.m_quit) {
        m_hooks.m_quit();
    }
}

} // namespace casino
