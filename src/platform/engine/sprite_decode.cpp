/*
 * Turns an encoded picture in memory into a sprite. The bytes pass through an SDL stream into a
 * surface, which is checked for size, converted to one pixel layout and copied into a vector that
 * the sprite takes over. Each surface is freed on every path once it is no longer needed.
 */
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/sprite.h"
#include "platform/log.h"

namespace casino {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxBytes = 32U * 1024U * 1024U;
} // namespace

Sprite DecodeSprite(std::string name, std::span<const std::uint8_t> bytes) {
    // The upper limit also keeps the size within int for the cast below.
    if (bytes.empty() || bytes.size() > kMaxBytes) {
        log::Warn("picture \"{}\": {} bytes is no picture this game shows", name, bytes.size());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream whether or not decoding succeeds, so it is not closed
    // here.
    SDL_Surface* decoded = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
    if (decoded == nullptr) {
        log::Warn("picture \"{}\" could not be decoded: {}", name, IMG_GetError());
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxSide || decoded->h > kMaxSide) {
        log::Warn("picture \"{}\" is {}x{}, beyond {}x{}", name, decoded->w, decoded->h, kMaxSide, kMaxSide);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // Whatever layout the file had, each pixel becomes one 32-bit word with alpha in the top byte,
    // as sprites expect.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr) {
        log::Warn("picture \"{}\" could not be converted: {}", name, SDL_GetError());
        return nullptr;
    }
    const int width = argb->w;
    const int height = argb->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Surface rows may be padded, so the source advances by pitch while the packed vector
        // advances by width.
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(row) * argb->pitch,
                    static_cast<std::size_t>(width) * 4U);
    }
    SDL_FreeSurface(argb);
    return MakeSpriteFromPixels(std::move(name), width, height, std::move(pixels));
}

} // namespace casino
