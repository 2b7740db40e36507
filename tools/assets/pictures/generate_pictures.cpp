// Draws the pictures that casino-server serves: 25 slide puzzle pictures, five card-match
// pictures and four notice pictures. Usage: casino_picture_generator OUTPUT_FOLDER
//
// Every slide picture has its own hue, its own motif and detail spread over the whole
// frame, so that each tile of a 3x3 or 4x4 cut still shows where it belongs.

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/core.h>

#include "platform/random.h"
#include "tools/assets/pictures/canvas.h"

namespace {

using casino::Random;
using casino::pictures::Canvas;
using casino::pictures::Color;
using casino::pictures::FromHsv;
using casino::pictures::Mix;

constexpr float kPi = std::numbers::pi_v<float>;
// The slide motifs use Width() as the scale for both axes, so slides have to stay square. The
// window grid in NightCity is in plain pixels and does not scale with this value.
constexpr int kSlideSize = 600;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Eases from 0 at edge0 to 1 at edge1 with a flat slope at both ends, and holds those values
// outside the edges. Halfway, t is 0.5 and 0.25 * 2 gives 0.5. The edges must differ, because
// their difference is the divisor.
float Smooth(float edge0, float edge1, float value) {
    const float t = std::clamp((value - edge0) / (edge1 - edge0), 0.0F, 1.0F);
    return t * t * (3.0F - 2.0F * t);
}

// A darkening towards the corners that frames each picture.
Color Vignette(const Color& color, float x, float y) {
    const float dx = x - 0.5F;
    const float dy = y - 0.5F;
    // Full brightness holds out to 0.25 from the centre. A corner lies about 0.707 away, where
    // Smooth gives about 0.98, so the shade there is about 0.56.
    const float shade = 1.0F - 0.45F * Smooth(0.25F, 0.75F, std::sqrt(dx * dx + dy * dy));
    return Color{color.r * shade, color.g * shade, color.b * shade, 1.0F};
}

// Paints from back to front: sky and lake, sun, four ridges, then reeds, each over what is already
// there. The draws from random come in a fixed sequence, so adding or moving one changes
// everything after it for the same seed.
void Landscape(Canvas& canvas, Random& random, float hue) {
    const float size = static_cast<float>(canvas.Width());
    const float horizon = 0.62F;
    canvas.Fill([&](float x, float y) {
        if (y < horizon) {
            return Vignette(Mix(FromHsv(hue + 200.0F, 0.55F, 0.55F), FromHsv(hue + 20.0F, 0.45F, 1.0F), y / horizon), x, y);
        }
        // The lake mirrors the sky with ripples.
        const float ripple = 0.06F * std::sin(y * 180.0F + std::sin(x * 9.0F) * 2.0F);
        return Vignette(Mix(FromHsv(hue + 20.0F, 0.5F, 0.8F), FromHsv(hue + 210.0F, 0.6F, 0.35F),
                            (y - horizon) / (1.0F - horizon) + ripple),
                        x, y);
    });
    const float sunX = random.Range(0.2F, 0.8F) * size;
    const float sunY = random.Range(0.18F, 0.35F) * size;
    canvas.Circle(sunX, sunY, size * 0.16F, FromHsv(hue + 40.0F, 0.35F, 1.0F, 0.25F));
    canvas.Circle(sunX, sunY, size * 0.09F, FromHsv(hue + 45.0F, 0.6F, 1.0F));
    for (int layer = 0; layer < 4; ++layer) {
        // Later layers sit lower and are flatter: the bases are 0.38, 0.45, 0.52 and 0.59 of the
        // size, the amplitudes 0.12, 0.10, 0.08 and 0.06. Each one covers the foot of the ridges
        // behind it.
        const float base = (0.38F + 0.07F * static_cast<float>(layer)) * size;
        const float amplitude = (0.12F - 0.02F * static_cast<float>(layer)) * size;
        const float frequency = random.Range(1.5F, 3.5F) * 2.0F * kPi / size;
        const float phase = random.Range(0.0F, 2.0F * kPi);
        const float detail = random.Range(6.0F, 11.0F) * 2.0F * kPi / size;
        const Color color = FromHsv(hue + 150.0F + 25.0F * static_cast<float>(layer), 0.5F,
                                    0.55F - 0.1F * static_cast<float>(layer));
        const int bottom = static_cast<int>(horizon * size) + 1;
        canvas.Paint([&](float x, float y) {
            // y grows downwards, so subtracting the waves raises the ridge. The weights add up to
            // 1, which keeps the ridge within one amplitude of its base.
            const float ridge = base - amplitude * (0.7F * std::sin(x * frequency + phase) + 0.3F * std::sin(x * detail));
            return y > ridge && y < horizon * size;
        }, color, 0, 0, canvas.Width(), bottom);
    }
    // Reeds along the shore.
    for (int reed = 0; reed < 40; ++reed) {
        const float x = random.Range(0.0F, size);
        const float height = random.Range(0.04F, 0.12F) * size;
        // This is the y of the reed's foot, as the test below accepts points from top - height
        // down to top. Feet lie between the shoreline and 0.92 of the size.
        const float top = horizon * size + random.Range(0.0F, 0.3F) * size;
        // The reed is 3.2 pixels wide and leans right by 0.15 pixels for each pixel of height,
        // which stays well inside a box reaching one height to either side.
        canvas.Paint([&](float px, float py) { return std::fabs(px - x - (top - py) * 0.15F) < 1.6F && py > top - height && py < top; },
                     FromHsv(hue + 120.0F, 0.6F, 0.25F), static_cast<int>(x - height), static_cast<int>(top - height),
                     static_cast<int>(x + height), static_cast<int>(top) + 1);
    }
}

void Mandala(Canvas& canvas, Random& random, float hue) {
    const float size = static_cast<float>(canvas.Width());
    canvas.Fill([&](float x, float y) {
        const float dx = x - 0.5F;
        const float dy = y - 0.5F;
        const float radius = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);
        // angle * 12 makes a whole number of waves per turn, so the rays meet without a seam where
        // atan2 jumps from pi to -pi. The radius term bends them into a spiral.
        const float rays = 0.5F + 0.5F * std::sin(angle * 12.0F + radius * 20.0F);
        return Vignette(Mix(FromHsv(hue, 0.7F, 0.35F + 0.2F * rays), FromHsv(hue + 60.0F, 0.6F, 0.95F), 1.0F - radius * 1.6F),
                        x, y);
    });
    const float centre = size / 2.0F;
    const int rings = 6;
    // The largest ring goes first; in the other order it would cover the smaller ones.
    for (int ring = rings; ring >= 1; --ring) {
        const float outer = size * 0.47F * static_cast<float>(ring) / rings;
        const int petals = 5 + ring * 2 + random.Range(0, 3);
        const float twist = random.Range(0.0F, 2.0F * kPi);
        const Color color = FromHsv(hue + 35.0F * static_cast<float>(ring), 0.65F, 0.55F + 0.07F * static_cast<float>(ring));
        canvas.Paint([&](float x, float y) {
            const float dx = x - centre;
            const float dy = y - centre;
            const float radius = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            return radius < outer * (0.82F + 0.18F * std::cos(static_cast<float>(petals) * angle + twist));
        }, color, 0, 0, canvas.Width(), canvas.Height());
        // A bead on every petal tip.
        for (int petal = 0; petal < petals; ++petal) {
            // Solves petals * angle + twist = 2 * pi * petal, the angles where the outline's
            // cosine is 1. A change to the outline formula has to be made here as well, or the
            // beads leave the tips.
            const float angle = (2.0F * kPi * static_cast<float>(petal) - twist) / static_cast<float>(petals);
            canvas.Circle(centre + std::cos(angle) * outer * 0.93F, centre + std::sin(angle) * outer * 0.93F,
                          size * 0.008F + static_cast<float>(ring), FromHsv(hue + 180.0F, 0.4F, 1.0F));
        }
    }
    canvas.Circle(centre, centre, size * 0.05F, FromHsv(hue + 200.0F, 0.8F, 0.9F));
    // Corner ornaments, one colour per corner, tell the corner tiles apart.
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 to 3 run top left, top right, bottom left, bottom right.
        const float x = (corner % 2 == 0 ? 0.08F : 0.92F) * size;
        const float y = (corner < 2 ? 0.08F : 0.92F) * size;
        canvas.Circle(x, y, size * 0.06F, FromHsv(hue + 90.0F * static_cast<float>(corner), 0.7F, 0.9F));
        canvas.Circle(x, y, size * 0.03F, FromHsv(hue + 90.0F * static_cast<float>(corner) + 180.0F, 0.5F, 0.4F));
    }
}

// Splits the picture into panes by giving each pixel the colour of its nearest seed. Seeds use the
// same 0 to 1 coordinates that Fill passes in.
void StainedGlass(Canvas& canvas, Random& random, float hue) {
    struct Seed {
        float x;
        float y;
        Color color;
    };
    std::vector<Seed> seeds;
    for (int index = 0; index < 36; ++index) {
        const float x = random.Range(0.0F, 1.0F);
        const float y = random.Range(0.0F, 1.0F);
        // The colours drift across the picture, so each tile has its own shade.
        seeds.push_back(Seed{x, y, FromHsv(hue + 120.0F * x + 60.0F * y + random.Range(-15.0F, 15.0F), 0.65F,
                                           0.55F + 0.4F * random.Value())});
    }
    canvas.Fill([&](float x, float y) {
        // 10 is more than the longest distance in the unit square, about 1.41, so the first seed
        // replaces it.
        float nearest = 10.0F;
        float second = 10.0F;
        const Seed* best = &seeds.front();
        for (const Seed& seed : seeds) {
            const float distance = std::hypot(x - seed.x, y - seed.y);
            if (distance < nearest) {
                // The former nearest becomes the runner-up and has to be saved before it is
                // overwritten.
                second = nearest;
                nearest = distance;
                best = &seed;
            } else if (distance < second) {
                second = distance;
            }
        }
        // On the border between two panes both distances are equal and the difference is 0. Below
        // 0.004 the pixel is plain lead, above 0.009 plain glass, and in between the two blend for
        // a soft edge.
        const float lead = Smooth(0.004F, 0.009F, second - nearest);
        const float glow = 1.0F - 0.35F * Smooth(0.0F, 0.25F, nearest);
        Color color = best->color;
        color = Color{color.r * glow, color.g * glow, color.b * glow, 1.0F};
        return Vignette(Mix(Color{0.08F, 0.07F, 0.06F, 1.0F}, color, lead), x, y);
    });
}

// Sky, stars, moon and buildings are laid over each other in that order, so walls hide the stars
// and moon behind them.
void NightCity(Canvas& canvas, Random& random, float hue) {
    const float size = static_cast<float>(canvas.Width());
    canvas.Fill([&](float x, float y) {
        return Vignette(Mix(FromHsv(hue + 230.0F, 0.7F, 0.12F), FromHsv(hue + 290.0F, 0.6F, 0.55F), y), x, y);
    });
    for (int star = 0; star < 160; ++star) {
        canvas.Circle(random.Range(0.0F, size), random.Range(0.0F, size * 0.6F), random.Range(0.6F, 2.0F),
                      Color{1.0F, 1.0F, 0.9F, random.Range(0.4F, 1.0F)});
    }
    const float moonX = random.Range(0.15F, 0.85F) * size;
    const float moonY = random.Range(0.12F, 0.3F) * size;
    canvas.Circle(moonX, moonY, size * 0.08F, Color{1.0F, 0.97F, 0.85F, 1.0F});
    canvas.Circle(moonX + size * 0.035F, moonY - size * 0.02F, size * 0.07F, FromHsv(hue + 235.0F, 0.7F, 0.2F));
    float x = 0.0F;
    int building = 0;
    // Each pass moves x on by at least 0.06 of the size, so the loop ends; the last building may
    // reach past the right edge.
    while (x < size) {
        const float width = random.Range(0.06F, 0.14F) * size;
        const float top = random.Range(0.45F, 0.8F) * size;
        const Color wall = FromHsv(hue + 250.0F + static_cast<float>(building % 3) * 12.0F, 0.4F,
                                   0.12F + 0.05F * static_cast<float>(building % 4));
        canvas.Paint([&](float px, float py) { return px >= x && px < x + width && py >= top; }, wall,
                     static_cast<int>(x), static_cast<int>(top), static_cast<int>(x + width) + 1, canvas.Height());
        // Windows are 7 by 9 pixels on a grid of 15 by 18. The limits of the two loops keep at
        // least 3 pixels free at the right wall and the bottom edge.
        for (float wy = top + 10.0F; wy < size - 12.0F; wy += 18.0F) {
            for (float wx = x + 7.0F; wx < x + width - 10.0F; wx += 15.0F) {
                if (random.Value() < 0.55F) {
                    const Color light = FromHsv(hue + 40.0F + random.Range(-20.0F, 20.0F), 0.6F, 1.0F);
                    canvas.Paint([&](float px, float py) { return px >= wx && px < wx + 7.0F && py >= wy && py < wy + 9.0F; },
                                 light, static_cast<int>(wx), static_cast<int>(wy), static_cast<int>(wx) + 8,
                                 static_cast<int>(wy) + 10);
                }
            }
        }
        x += width + random.Range(0.0F, 0.02F) * size;
        ++building;
    }
}

void Bubbles(Canvas& canvas, Random& random, float hue) {
    const float size = static_cast<float>(canvas.Width());
    canvas.Fill([&](float x, float y) {
        return Vignette(Mix(FromHsv(hue, 0.55F, 0.95F), FromHsv(hue + 140.0F, 0.7F, 0.4F), (x + y) / 2.0F), x, y);
    });
    for (int bubble = 0; bubble < 34; ++bubble) {
        const float x = random.Range(0.0F, size);
        const float y = random.Range(0.0F, size);
        const float radius = random.Range(0.03F, 0.14F) * size;
        canvas.Circle(x, y, radius, FromHsv(hue + random.Range(-60.0F, 200.0F), 0.6F, 0.95F, 0.45F));
        canvas.Circle(x - radius * 0.35F, y - radius * 0.35F, radius * 0.22F, Color{1.0F, 1.0F, 1.0F, 0.5F});
    }
    const float centreX = random.Range(0.35F, 0.65F) * size;
    const float centreY = random.Range(0.35F, 0.65F) * size;
    const int points = 5 + random.Range(0, 3);
    const float spin = random.Range(0.0F, kPi);
    canvas.Paint([&](float x, float y) {
        const float dx = x - centreX;
        const float dy = y - centreY;
        const float angle = std::atan2(dy, dx) + spin;
        const float sector = 2.0F * kPi / static_cast<float>(points);
        // This is 0 in the middle of a sector and 1 at its edges, where the tips are. Adding 8 *
        // pi keeps the fmod argument positive without shifting the pattern, because four full
        // turns are a whole number of sectors.
        const float within = std::fabs(std::fmod(angle + 8.0F * kPi, sector) - sector / 2.0F) / (sector / 2.0F);
        const float reach = size * (0.1F + 0.12F * within);
        return std::hypot(dx, dy) < reach;
    }, FromHsv(hue + 50.0F, 0.8F, 1.0F), 0, 0, canvas.Width(), canvas.Height());
}

// index runs from 0 to 24 and decides the seed, the hue and, through index % 5, the motif, so an
// index keeps its picture from run to run. Index 7, for example, is StainedGlass with a hue of 72
// + 2 * 29 = 130 degrees.
void DrawSlide(int index, const std::filesystem::path& file) {
    Canvas canvas(kSlideSize, kSlideSize);
    Random random(static_cast<std::uint64_t>(0xC0FFEE + index * 7919));
    // Pictures of one motif sit 72 degrees of hue apart; the motifs are offset too.
    const float hue = std::fmod(static_cast<float>(index / 5) * 72.0F + static_cast<float>(index % 5) * 29.0F, 360.0F);
    switch (index % 5) {
    case 0: Landscape(canvas, random, hue); break;
    case 1: Mandala(canvas, random, hue); break;
    case 2: StainedGlass(canvas, random, hue); break;
    case 3: NightCity(canvas, random, hue); break;
    default: Bubbles(canvas, random, hue); break;
    }
    canvas.Save(file);
}

// The card-match pictures: a symbol on a rounded tile with transparent corners.
void DrawMatch(int index, const std::filesystem::path& file) {
    constexpr int kSize = 256;
    const float size = static_cast<float>(kSize);
    Canvas canvas(kSize, kSize);
    const float hue = static_cast<float>(index) * 72.0F + 10.0F;
    // Alpha starts at 0 everywhere; what the tile does not cover stays transparent, which the PNG
    // file keeps.
    canvas.Fill([](float, float) { return Color{0.0F, 0.0F, 0.0F, 0.0F}; });
    const float corner = size * 0.16F;
    canvas.Paint([&](float x, float y) {
        // qx and qy are the distances past an inner square that reaches 81 pixels from the centre,
        // or 0 within it. At (230, 230) both are about 21, together 29.6, which is under the
        // corner radius of 41 and so inside; at (245, 245) they make about 51 and the point is
        // outside.
        const float qx = std::max(std::fabs(x - size / 2.0F) - (size / 2.0F - 6.0F - corner), 0.0F);
        const float qy = std::max(std::fabs(y - size / 2.0F) - (size / 2.0F - 6.0F - corner), 0.0F);
        return std::hypot(qx, qy) < corner;
    }, FromHsv(hue, 0.35F, 0.98F), 0, 0, kSize, kSize);
    const Color symbol = FromHsv(hue, 0.85F, 0.8F);
    const float c = size / 2.0F;
    switch (index) {
    case 0: // cherries
        canvas.Paint([&](float x, float y) {
            return std::fabs(std::hypot(x - c - 50.0F, y - c + 10.0F) - 90.0F) < 5.0F && x < c + 40.0F && y < c - 10.0F &&
                   x > c - 50.0F;
        }, FromHsv(120.0F, 0.7F, 0.45F), 0, 0, kSize, kSize);
        canvas.Circle(c - 40.0F, c + 40.0F, 36.0F, symbol);
        canvas.Circle(c + 35.0F, c + 30.0F, 36.0F, symbol);
        canvas.Circle(c - 52.0F, c + 28.0F, 9.0F, Color{1.0F, 1.0F, 1.0F, 0.7F});
        break;
    case 1: // star
        canvas.Paint([&](float x, float y) {
            // The quarter turn makes straight up, where atan2 gives -pi / 2, the start of a
            // sector, so one tip points upwards. Tips reach 95 pixels and notches 40.
            const float angle = std::atan2(y - c, x - c) + kPi / 2.0F;
            const float sector = 2.0F * kPi / 5.0F;
            const float within = std::fabs(std::fmod(angle + 8.0F * kPi, sector) - sector / 2.0F) / (sector / 2.0F);
            return std::hypot(x - c, y - c) < 40.0F + 55.0F * within;
        }, symbol, 0, 0, kSize, kSize);
        break;
    case 2: // diamond
        canvas.Paint([&](float x, float y) { return std::fabs(x - c) / 70.0F + std::fabs(y - c) / 100.0F < 1.0F; }, symbol,
                     0, 0, kSize, kSize);
        canvas.Paint([&](float x, float y) { return std::fabs(x - c + 20.0F) / 18.0F + std::fabs(y - c + 30.0F) / 26.0F < 1.0F; },
                     Color{1.0F, 1.0F, 1.0F, 0.6F}, 0, 0, kSize, kSize);
        break;
    case 3: // heart
        canvas.Paint([&](float x, float y) {
            const float u = (x - c) / 85.0F;
            // The sign flips because y grows downwards; without it the heart would stand on its
            // head.
            const float v = -(y - c - 10.0F) / 85.0F;
            const float a = u * u + v * v - 1.0F;
            return a * a * a - u * u * v * v * v < 0.0F;
        }, symbol, 0, 0, kSize, kSize);
        break;
    default: // crescent moon and a small star
        canvas.Circle(c - 10.0F, c, 80.0F, symbol);
        // This disc repeats the colour of the tile, so it reads as a bite out of the moon. The two
        // colours have to stay the same.
        canvas.Circle(c + 25.0F, c - 20.0F, 70.0F, FromHsv(hue, 0.35F, 0.98F));
        canvas.Circle(c + 60.0F, c + 45.0F, 14.0F, FromHsv(hue + 180.0F, 0.7F, 0.9F));
        break;
    }
    canvas.Save(file);
}

// A line of text rendered by SDL_ttf, as ARGB pixels.
struct TextImage {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// The text is white so that one image can be used with several tints, as DrawNotice does for the
// heading and its shadow. The result is a copy of the pixels; the font stays with the caller.
TextImage RenderText(TTF_Font* font, const char* text) {
    TextImage image;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        throw std::runtime_error(TTF_GetError());
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the check below, so a failed conversion does not leave it behind.
    SDL_FreeSurface(rendered);
    if (converted == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    image.width = converted->w;
    image.height = converted->h;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    SDL_LockSurface(converted);
    for (int y = 0; y < image.height; ++y) {
        // pitch is the row length in bytes and may be more than width * 4, so each row is
        // addressed by bytes and copied on its own.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(converted->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * converted->pitch);
        std::copy(row, row + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return image;
}

void DrawNotice(int index, const char* title, const char* line, const std::filesystem::path& file) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 480;
    Canvas canvas(kWidth, kHeight);
    Random random(static_cast<std::uint64_t>(0xBEEF + index));
    const float hue = 30.0F + static_cast<float>(index) * 85.0F;
    canvas.Fill([&](float x, float y) {
        const float band = 0.5F + 0.5F * std::sin((x * 3.0F - y * 2.0F) * kPi);
        return Vignette(Mix(FromHsv(hue + 200.0F, 0.7F, 0.25F), FromHsv(hue + 230.0F, 0.6F, 0.45F), band * 0.6F + y * 0.4F), x, y);
    });
    for (int spark = 0; spark < 70; ++spark) {
        canvas.Circle(random.Range(0.0F, 800.0F), random.Range(0.0F, 480.0F), random.Range(2.0F, 9.0F),
                      FromHsv(hue + random.Range(-30.0F, 30.0F), 0.6F, 1.0F, random.Range(0.2F, 0.6F)));
    }
    TTF_Font* big = TTF_OpenFont(kFont, 96);
    TTF_Font* small = TTF_OpenFont(kFont, 34);
    if (big == nullptr || small == nullptr) {
        throw std::runtime_error(std::string("cannot open ") + kFont + ": " + TTF_GetError());
    }
    const TextImage heading = RenderText(big, title);
    const TextImage body = RenderText(small, line);
    const int headingX = (kWidth - heading.width) / 2;
    const int bodyX = (kWidth - body.width) / 2;
    // The shadow goes first, 4 pixels right and down of the heading, so that the bright heading
    // lies on top of it.
    canvas.Blit(heading.pixels, heading.width, heading.height, headingX + 4, 134, Color{0.0F, 0.0F, 0.0F, 0.5F});
    canvas.Blit(heading.pixels, heading.width, heading.height, headingX, 130, FromHsv(hue + 20.0F, 0.55F, 1.0F));
    canvas.Blit(body.pixels, body.width, body.height, bodyX, 290, Color{1.0F, 1.0F, 1.0F, 0.95F});
    TTF_CloseFont(big);
    TTF_CloseFont(small);
    canvas.Save(file);
}

} // namespace

// Returns 2 for a wrong command line, 1 when SDL cannot start or a picture fails, and 0 at the end
// of a full run. The first failure ends the run, and pictures saved before it stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    try {
        for (int index = 1; index <= 25; ++index) {
            // File numbers start at 1 and indexes at 0, so 1.jpg is the first Landscape and 25.jpg
            // the last Bubbles.
            DrawSlide(index - 1, output / "SlideMini" / fmt::format("{}.jpg", index));
        }
        for (int index = 1; index <= 5; ++index) {
            DrawMatch(index - 1, output / "MatchMini" / fmt::format("image_item{}.png", index));
        }
        DrawNotice(0, "UPDATE", "A new version of the casino is ready", output / "Image" / "image1_update.jpg");
        DrawNotice(1, "NOTICE", "Welcome back to the casino!", output / "Image" / "image2_notice.jpg");
        DrawNotice(2, "BONUS", "Your daily return bonus is waiting", output / "Image" / "image3_bonus.jpg");
        DrawNotice(3, "MORE GAMES", "Discover more games to play", output / "Image" / "image4_moregame.jpg");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picture generator: %s\n", error.what());
        return 1;
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
