#pragma once

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "poker/rules/pay_table.h"

namespace casino {

class Text;

// One row of the pay table: the hand's name and the credits it pays at bets 1 to 5. Its
// object holds the six texts as children named as the fields.
class HandsObject : public Component {
public:
    static const BoundFields<HandsObject>& Fields();

    Text* m_titleLabel = nullptr;
    Text* m_bet1Label = nullptr;
    Text* m_bet2Label = nullptr;
    Text* m_bet3Label = nullptr;
    Text* m_bet4Label = nullptr;
    Text* m_bet5Label = nullptr;

    // Takes "title" and "bet1" to "bet5" of the row; a missing key leaves its text empty.
    // `titleMaxLength` is not used: the title texts are laid out wide enough.
    void SetData(const HandCategory& dataDic, int titleMaxLength);
    void SetFontSize(int size);

    // The amount text of bet 1 to 5; nullptr outside that range.
    Text* BetLabel(int bet) const;
};

} // namespace casino
