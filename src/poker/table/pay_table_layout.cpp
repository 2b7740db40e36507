#include "poker/table/pay_table_layout.h"

#include <array>

namespace casino {

namespace {

struct RowCountLayout {
    int rowCount;
    PayTableLayout layout;
};

constexpr std::array<RowCountLayout, 5> kLayouts{{
    {9, {68, 290.0F, 72.0F, 1.0F}},
    {10, {62, 290.0F, 64.0F, 0.9F}},
    {11, {56, 290.0F, 58.0F, 0.8F}},
    {12, {52, 298.0F, 54.0F, 0.75F}},
    {13, {48, 298.0F, 50.0F, 0.7F}},
}};

} // namespace

PayTableLayout PayTableLayoutFor(int rowCount, int sceneFontSize, float sceneTopY) {
    for (const RowCountLayout& entry : kLayouts) {
        if (entry.rowCount == rowCount) {
            return entry.layout;
        }
    }
    return {sceneFontSize, sceneTopY, static_cast<float>(sceneFontSize + 4), 1.0F};
}

float WinMarkY(int rowCount, int fontSize, float topY, int index) {
    const auto row = static_cast<float>(index);
    const auto font = static_cast<float>(fontSize);
    switch (rowCount) {
    case 9: return topY - row * 72.0F;
    case 10:
    case 12:
    case 13: return topY - row * (font + 2.0F) + 2.0F;
    case 11: return topY - row * (font + 2.0F);
    default: return topY + 2.0F - row * (font + 4.0F);
    }
}

} // namespace casino
