/*
 * Draws the store overlay's pictures in code: each function hands MakeSprite a name, a pixel size
 * and a lambda that paints the canvas. The painting runs from back to front, with shadow or fill
 * first and trim last, since later shapes cover earlier ones. Many coordinates are fixed numbers
 * fitted to the size constants, so the two must be changed together.
 */
#include "services/store_art.h"

#include <array>
#include <string>

namespace casino::store_art {

namespace {

constexpr Color kShadow = Color::Rgb255(0, 0, 0, 110);
constexpr Color kDeepGold = Color::Rgb255(168, 116, 24);
constexpr Color kFeltTop = Color::Rgb255(120, 22, 34);
constexpr Color kFeltBottom = Color::Rgb255(54, 6, 16);

int Px(float length) { return static_cast<int>(length); }

// A coin lying flat: its rim, its face and an inner ring.
void FlatCoin(Canvas& canvas, float x, float y) {
    // The rim reaches 14 below y and the face only 8, which leaves a 6 unit edge of deep gold in
    // view.
    canvas.FillRoundedRect(x - 30.0F, y - 6.0F, 60.0F, 20.0F, 10.0F, kDeepGold);
    canvas.FillRoundedRect(x - 30.0F, y - 10.0F, 60.0F, 18.0F, 9.0F, kGold);
    canvas.StrokeRoundedRect(x - 20.0F, y - 7.0F, 40.0F, 11.0F, 5.0F, 2.0F, kDeepGold.WithAlpha(0.7F));
}

} // namespace

Sprite Panel() {
    return MakeSprite("store-panel", Px(kPanelSize.x), Px(kPanelSize.y), [](Canvas& canvas) {
        const float w = kPanelSize.x;
        const float h = kPanelSize.y;
        // The shadow ends at h - 2 and the felt at h - 18, so 16 units of it show below the frame.
        canvas.FillRoundedRect(8, 22, w - 16, h - 24, 50, kShadow);
        canvas.FillRoundedRectGradient(12, 8, w - 24, h - 26, 46, kFeltTop, kFeltBottom);
        canvas.FillRoundedRectGradient(40, 28, w - 80, 104, 30, Color::Rgb255(30, 4, 10, 220),
                                       Color::Rgb255(16, 2, 6, 220));
        canvas.StrokeRoundedRect(40, 28, w - 80, 104, 30, 2, kGold.WithAlpha(0.5F));
        canvas.StrokeRoundedRect(12, 8, w - 24, h - 26, 46, 7, kGold);
        canvas.StrokeRoundedRect(24, 20, w - 48, h - 50, 36, 2, kPaleGold.WithAlpha(0.4F));
    });
}

Sprite PackFace() {
    return MakeSprite("store-pack", Px(kPackSize.x), Px(kPackSize.y), [](Canvas& canvas) {
        const float w = kPackSize.x;
        const float h = kPackSize.y;
        canvas.FillRoundedRect(4, 12, w - 8, h - 12, 30, kShadow);
        canvas.FillRoundedRectGradient(4, 2, w - 8, h - 14, 30, Color::Rgb255(36, 64, 92),
                                       Color::Rgb255(12, 22, 40));
        canvas.FillRoundedRect(16, 10, w - 32, (h - 14) * 0.35F, 24, Color::Rgb255(255, 255, 255, 22));
        canvas.StrokeRoundedRect(4, 2, w - 8, h - 14, 30, 4, kGold);
    });
}

Sprite Coins(int size) {
    return MakeSprite("store-coins-" + std::to_string(size), Px(kCoinsSize.x), Px(kCoinsSize.y),
                      [size](Canvas& canvas) {
                          // One stack for the smallest pack, up to three taller ones.
                          const int stacks = size <= 2 ? 1 : (size <= 4 ? 2 : 3);
                          // Integer division adds one extra coin for every second size: size 1
                          // gives 3, size 3 gives 6 and size 6 gives 11.
                          const int height = 2 + size + size / 2;
                          // Stack centres, mirrored about x = 100; spare places stay 0 because the
                          // loop stops at `stacks`. Neighbours stand 52 or 54 apart, so coins 60
                          // wide overlap a little.
                          const std::array<float, 3> xs = stacks == 1   ? std::array<float, 3>{100, 0, 0}
                                                          : stacks == 2 ? std::array<float, 3>{74, 126, 0}
                                                                        : std::array<float, 3>{46, 100, 154};
                          for (int stack = 0; stack < stacks; ++stack) {
                              // The second stack is one coin taller than the others. At size 6 the
                              // stacks hold 10, 11 and 10 coins, and the top coin at y = 24 still
                              // fits the canvas; a lone stack takes the lower count, 2 coins at
                              // size 1.
                              const int coins = height - (stack == 1 ? 0 : 1);
                              for (int coin = 0; coin < coins; ++coin) {
                                  FlatCoin(canvas, xs[static_cast<std::size_t>(stack)],
                                           104.0F - static_cast<float>(coin) * 8.0F);
                              }
                          }
                      });
}

Sprite SaleRibbon() {
    return MakeSprite("store-sale-ribbon", Px(kRibbonSize.x), Px(kRibbonSize.y), [](Canvas& canvas) {
        const float w = kRibbonSize.x;
        const float h = kRibbonSize.y;
        canvas.FillRoundedRect(2, 6, w - 4, h - 6, 18, kShadow);
        canvas.FillRoundedRectGradient(2, 2, w - 4, h - 8, 18, Color::Rgb255(255, 96, 90), kSaleRed);
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 8, 18, 3, kPaleGold);
    });
}

Sprite PlainRibbon() {
    return MakeSprite("store-plain-ribbon", Px(kRibbonSize.x), Px(kRibbonSize.y), [](Canvas& canvas) {
        const float w = kRibbonSize.x;
        const float h = kRibbonSize.y;
        // Fills the same outline as the sale ribbon, so either can take the same place, but casts
        // no shadow.
        canvas.FillRoundedRectGradient(2, 2, w - 4, h - 8, 18, Color::Rgb255(70, 110, 150),
                                       Color::Rgb255(36, 64, 96));
        canvas.StrokeRoundedRect(2, 2, w - 4, h - 8, 18, 2, kCream.WithAlpha(0.6F));
    });
}

Sprite PricePill() {
    return MakeSprite("store-price-pill", Px(kPricePillSize.x), Px(kPricePillSize.y), [](Canvas& canvas) {
        const float w = kPricePillSize.x;
        const float h = kPricePillSize.y;
        // A radius of half the height makes both ends half circles.
        canvas.FillRoundedRectGradient(0, 0, w, h, h * 0.5F, Color::Rgb255(255, 226, 120), Color::Rgb255(206, 122, 18));
        canvas.StrokeRoundedRect(0, 0, w, h, h * 0.5F, 3, kCream);
    });
}

} // namespace casino::store_art
