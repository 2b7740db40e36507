/*
 * Fills one pay table row from a map of strings and gives access to its bet texts. The labels are
 * bound by child name through Fields, and that must have happened before the other methods run,
 * since they use the pointers unchecked.
 */
#include "poker/table/hands_object.h"

#include "platform/engine/text.h"

namespace casino {

namespace {

// Uses find because the row is const and a missing key must clear the label, not keep the previous
// row's text.
void Take(Text* label, const HandCategory& row, const std::string& key) {
    const auto found = row.find(key);
    label->SetText(found != row.end() ? std::string_view(found->second) : std::string_view());
}

} // namespace

const BoundFields<HandsObject>& HandsObject::Fields() {
    // Built on the first call and shared by all rows.
    static const BoundFields<HandsObject> fields{
        {"m_titleLabel", &HandsObject::m_titleLabel}, {"m_bet1Label", &HandsObject::m_bet1Label},
        {"m_bet2Label", &HandsObject::m_bet2Label},   {"m_bet3Label", &HandsObject::m_bet3Label},
        {"m_bet4Label", &HandsObject::m_bet4Label},   {"m_bet5Label", &HandsObject::m_bet5Label},
    };
    return fields;
}

void HandsObject::SetData(const HandCategory& dataDic, int titleMaxLength) {
    static_cast<void>(titleMaxLength);
    Take(m_titleLabel, dataDic, "title");
    Take(m_bet1Label, dataDic, "bet1");
    Take(m_bet2Label, dataDic, "bet2");
    Take(m_bet3Label, dataDic, "bet3");
    Take(m_bet4Label, dataDic, "bet4");
    Take(m_bet5Label, dataDic, "bet5");
}

void HandsObject::SetFontSize(int size) {
    for (Text* label : {m_titleLabel, m_bet1Label, m_bet2Label, m_bet3Label, m_bet4Label, m_bet5Label}) {
        label->SetFontSize(size);
    }
}

Text* HandsObject::BetLabel(int bet) const {
    switch (bet) {
    case 1: return m_bet1Label;
    case 2: return m_bet2Label;
    case 3: return m_bet3Label;
    case 4: return m_bet4Label;
    case 5: return m_bet5Label;
    // Bet 0 or 6 ends here, so callers must check for null.
    default: return nullptr;
    }
}

} // namespace casino
