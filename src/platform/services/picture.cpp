/*
 * Turns encoded image bytes into an owned SDL surface in one fixed pixel layout. DecodePicture
 * rejects empty, oversized and unrecognised input before it decodes, then converts the result and
 * hands it to a Picture. Every failure returns an invalid Picture and, when the caller gave a
 * string, the reason in it.
 */
#include "platform/services/picture.h"

#include <limits>
#include <string>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/services/http_client.h"

namespace casino {

Picture::Picture(SDL_Surface* surface) : m_surface(surface) {}

// SDL_FreeSurface accepts null, so an empty, moved-from or released picture needs no test here.
Picture::~Picture() { SDL_FreeSurface(m_surface); }

Picture::Picture(Picture&& other) noexcept : m_surface(other.m_surface) { other.m_surface = nullptr; }

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        SDL_FreeSurface(m_surface);
        m_surface = other.m_surface;
        other.m_surface = nullptr;
    }
    return *this;
}

int Picture::Width() const { return m_surface != nullptr ? m_surface->w : 0; }
int Picture::Height() const { return m_surface != nullptr ? m_surface->h : 0; }

SDL_Surface* Picture::Release() {
    SDL_Surface* surface = m_surface;
    m_surface = nullptr;
    return surface;
}

Picture DecodePicture(std::string_view bytes, std::string* error) {
    const auto fail = [error](std::string text) {
        if (error != nullptr) {
            *error = std::move(text);
        }
        return Picture();
    };
    if (bytes.empty()) {
        return fail("the reply is not a picture (it is empty)");
    }
    // SDL takes the length as an int; a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return fail("the picture is too large");
    }
    // The stream reads the caller's bytes in place, so they must stay valid until decoding ends.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return fail(std::string("the picture could not be read: ") + SDL_GetError());
    }
    // Only formats that announce themselves by a signature; TGA has none, so any text
    // would pass for one.
    if (IMG_isPNG(stream) == 0 && IMG_isJPG(stream) == 0 && IMG_isGIF(stream) == 0 && IMG_isBMP(stream) == 0 &&
        IMG_isWEBP(stream) == 0) {
        SDL_RWclose(stream);
        return fail("the reply is not a picture");
    }
    // The 1 makes SDL_image close the stream, even when decoding fails; only the early return
    // above closes it by hand.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (decoded == nullptr) {
        return fail(std::string("the reply is not a picture: ") + IMG_GetError());
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (converted == nullptr) {
        return fail(std::string("the picture could not be converted: ") + SDL_GetError());
    }
    return Picture(converted);
}

} // namespace casino
