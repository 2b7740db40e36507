/*
 * Cuts rectangular pieces out of pictures and works out which rectangles to cut. The rectangle
 * helpers do integer arithmetic on sizes alone, so one result can serve as the area for the next
 * and the last as the area to cut. The cut clips that area, copies the surviving rows into a new
 * buffer and hands it on as a new sprite, leaving the source as it was.
 */
#include <algorithm>
#include <vector>

#include "platform/engine/sprite.h"
#include "platform/log.h"

namespace casino {

Sprite CropSprite(const Sprite& source, PixelRect area, std::string name) {
    if (!source || source->width <= 0 || source->height <= 0) {
        log::Error("sprite \"{}\": there is no picture to cut from", name);
        return nullptr;
    }
    // Clip in 64 bits, so an area from outside (a corrupt size, a huge offset) cannot
    // overflow on the way.
    const long long left = std::max<long long>(area.x, 0);
    const long long top = std::max<long long>(area.y, 0);
    // With x -10 and width 30 on a wide picture, left becomes 0 and right 20, so the cut is 20
    // pixels wide.
    const long long right = std::min<long long>(static_cast<long long>(area.x) + area.width, source->width);
    const long long bottom = std::min<long long>(static_cast<long long>(area.y) + area.height, source->height);
    if (area.width <= 0 || area.height <= 0 || right <= left || bottom <= top) {
        log::Error("sprite \"{}\": {}x{} at {},{} holds nothing of the {}x{} picture \"{}\"", name, area.width,
                   area.height, area.x, area.y, source->width, source->height, source->name);
        return nullptr;
    }
    std::vector<std::uint32_t> rasterised;
    const std::vector<std::uint32_t>* pixels = source->pixels.get();
    // Ready pixels are borrowed from the source without a copy; drawn art goes into the local
    // buffer, which must outlive the loop below.
    if (pixels == nullptr) {
        RasterizeSprite(*source, rasterised);
        pixels = &rasterised;
    }
    const auto width = static_cast<std::size_t>(right - left);
    const auto height = static_cast<std::size_t>(bottom - top);
    const auto stride = static_cast<std::size_t>(source->width);
    std::vector<std::uint32_t> cut(width * height);
    for (std::size_t row = 0; row < height; ++row) {
        // Skips whole source rows, then the left margin: for an 800-pixel stride, left 100, top 0
        // and row 2, copying starts at index 1700.
        const auto from = pixels->begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(top) + row) * stride +
                                                                        static_cast<std::size_t>(left));
        std::copy(from, from + static_cast<std::ptrdiff_t>(width), cut.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
    return MakeSpriteFromPixels(std::move(name), static_cast<int>(width), static_cast<int>(height), std::move(cut));
}

PixelRect CentredSquare(int width, int height) {
    const int side = std::max(0, std::min(width, height));
    // For 801x600 the side is 600 and x is 201 / 2 = 100, which leaves 101 pixels on the right.
    return PixelRect{(std::max(width, 0) - side) / 2, (std::max(height, 0) - side) / 2, side, side};
}

PixelRect GridCell(PixelRect area, int columns, int rows, int column, int row) {
    // A cell outside the grid comes back empty, which a cut then refuses; this also keeps the
    // division below away from zero.
    if (columns <= 0 || rows <= 0 || column < 0 || row < 0 || column >= columns || row >= rows) {
        return PixelRect{area.x, area.y, 0, 0};
    }
    // Neighbouring cells compute their shared border with the same formula, so they always meet. A
    // size of 10 in 3 columns has edges 0, 3, 6 and 10, giving widths 3, 3 and 4.
    const auto edge = [](int origin, int size, int count, int index) {
        return origin + static_cast<int>(static_cast<long long>(size) * index / count);
    };
    const int left = edge(area.x, area.width, columns, column);
    const int top = edge(area.y, area.height, rows, row);
    return PixelRect{left, top, edge(area.x, area.width, columns, column + 1) - left,
                     edge(area.y, area.height, rows, row + 1) - top};
}

} // namespace casino
