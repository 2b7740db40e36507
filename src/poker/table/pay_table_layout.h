#pragma once

namespace casino {

// Where the pay-table rows go for a variant's number of categories: the font size, the
// top row's y, the step from row to row and the height scale of the winning-row
// highlight. Positions are in the pay-table panel's own units.
struct PayTableLayout {
    int fontSize = 0;
    float topY = 0.0F;
    float rowStep = 0.0F;
    float highlightScale = 1.0F;
};

// Tables of 9 to 13 rows have their own layout; any other count keeps the scene's font
// size and top y, steps by the font size + 4 and leaves the highlight at full height.
PayTableLayout PayTableLayoutFor(int rowCount, int sceneFontSize, float sceneTopY);

// The y of row `index` in `layout`; the winning-row highlight sits there too.
float RowY(const PayTableLayout& layout, int index);

// The half height of the pay-table board's inside, in the panel's units: every row of
// every layout stays within it.
inline constexpr float PAY_TABLE_INNER_HALF_HEIGHT = 330.0F;

} // namespace casino
