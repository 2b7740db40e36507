#include "poker/table/pay_table_layout.h"

#include <array>

namespace casino {

namespace {

struct RowCountLayout {
    int rowCount;
    PayTableLayout layout;
};

constexpr std::array<RowCountLayout, 5> kLayouts{{
    // Every table steps a tenth more than its font, so the rows keep air between them;
    // the longest are centred so that the last row stays clear of the frame.
    {9, {64, 290.0F, 72.0F, 1.0F}},
    {10, {58, 290.0F, 64.0F, 0.9F}},
    {11, {52, 290.0F, 58.0F, 0.8F}},
    {12, {46, 291.5F, 53.0F, 0.74F}},
    {13, {42, 294.0F, 49.0F, 0.68F}},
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

float RowY(const PayTableLayout& layout, int index) { return layout.topY - static_cast<float>(index) * layout.rowStep; }

} // namespace casino
