/*
 * Builds one face-down card by spawning an object, hanging a back and a front image under it and
 * binding both to the card component. The child names must equal the component's field names, and
 * the children must exist before the binding step that ends the function.
 */
#include "poker/table/card_view_builder.h"

#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "cards/card_art.h"
#include "poker/table/card_object.h"

namespace casino {

CardObject& BuildCardView(GameObject& parent, std::string name, Vec2 position, Vec2 size, PokerMgr& mgr) {
    GameObject& object = Spawn(parent, std::move(name), {.position = position, .size = size});
    CardObject& card = object.AddComponent<CardObject>();
    card.m_PokerMgr = &mgr;
    AddImage(object, "m_backObject", {.size = size, .depth = 2}, card_art::Back())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    // Inactive at first, so only the back shows. The ace of spades stays until SetCardInfoData
    // sets another face.
    AddImage(object, "m_frontObject", {.size = size, .depth = 1, .active = Activity::Inactive},
             card_art::Face(card_art::SUIT_SPADES, 1))
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
    BindFields(object, card, CardObject::Fields());
    return card;
}

} // namespace casino
