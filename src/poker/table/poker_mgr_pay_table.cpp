// The pay-table panel of the table controller: laying the rows out for the variant's
// number of categories and moving the winning-row highlight.

#include <array>

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "poker/rules/poker_hands_manager.h"
#include "poker/table/hands_object.h"
#include "poker/table/pay_table_layout.h"
#include "poker/table/poker_mgr.h"

namespace casino {

// The row count kept here bounds the loops of InitHandMultiCategories and RefreshMultiPayAmounts,
// which also read these rows' labels, so the rows have to be filled before either runs.
void PokerMgr::InitHandCategories() {
    const HandCategories rows = PokerHandsManager::GetHandCategories();
    const int count = static_cast<int>(rows.size());
    m_CurrentCategoryCount = count;

    // The stored font size and top go in as inputs and are then overwritten with the result, so a
    // second call starts from what the first one left.
    const PayTableLayout layout = PayTableLayoutFor(count, m_handCategoryFontSize, m_handCategoryPosY);
    m_handCategoryFontSize = layout.fontSize;
    m_handCategoryPosY = layout.topY;
    m_handCategoryRowStep = layout.rowStep;

    for (std::size_t i = 0; i < m_handCategoryObjects.size(); ++i) {
        HandsObject* const row = m_handCategoryObjects[i];
        if (static_cast<int>(i) >= count) {
            row->Object().SetActive(false);
            continue;
        }
        // Switched on explicitly, since an earlier call with fewer categories may have hidden this
        // row.
        row->Object().SetActive(true);
        row->SetData(rows[i], 21);
        row->SetFontSize(layout.fontSize);
        const Vec3 position = row->Object().LocalPosition();
        row->Object().SetLocalPosition(Vec3{position.x, RowY(layout, static_cast<int>(i)), position.z});
    }
    m_winMarkOnHandCategoriesImage->Object().SetLocalScale({1.0F, layout.highlightScale, 1.0F});
}

void PokerMgr::UpdateWinMark(int index) {
    GameObject& mark = m_winMarkOnHandCategoriesImage->Object();
    const Vec3 position = mark.LocalPosition();
    // Rebuilding the layout from the stored values sends the mark through the same RowY as the
    // rows, so InitHandCategories must have run first.
    const PayTableLayout layout{m_handCategoryFontSize, m_handCategoryPosY, m_handCategoryRowStep, 1.0F};
    mark.SetLocalPosition(Vec3{position.x, RowY(layout, index), position.z});
    mark.SetActive(true);
}

} // namespace casino
