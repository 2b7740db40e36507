/*
 * Makes a device's log tag by hashing its identifier with libsodium's short keyed hash and writing
 * the first part of the result as hex. The key lives in a function-local static, created at the
 * first call and shared by all threads.
 */
#include "server/device_tag.h"

#include <array>
#include <stdexcept>

#include <sodium.h>

namespace casino::server {

namespace {

using Key = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

Key MakeKey() {
    // A negative result is the only failure; libsodium returns 1 when it was initialised before.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    Key key{};
    randombytes_buf(key.data(), key.size());
    return key;
}

} // namespace

std::string DeviceTag(std::string_view device) {
    // If MakeKey throws, the static stays uninitialised and the next call tries again.
    static const Key key = MakeKey();
    std::array<unsigned char, crypto_shorthash_BYTES> hash{};
    crypto_shorthash(hash.data(), reinterpret_cast<const unsigned char*>(device.data()), device.size(), key.data());
    // Six of the eight bytes: twelve hex digits tell thousands of devices apart in a log.
    constexpr std::size_t kBytes = 6;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string tag(kBytes * 2, '0');
    for (std::size_t index = 0; index < kBytes; ++index) {
        // The high half of the byte comes first: 0xA7 becomes "a7".
        tag[index * 2] = kDigits[hash[index] >> 4];
        tag[index * 2 + 1] = kDigits[hash[index] & 0x0F];
    }
    return tag;
}

} // namespace casino::server
