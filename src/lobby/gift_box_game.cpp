/*
 * Plays the pick-a-gift game: the player clicks one of four boxes, and after a connectivity probe
 * and the free-bonus check all four are filled at random. The chosen box's prize is paid before
 * the animation starts, so the lids, the amounts and the result line merely show what is settled.
 * m_probing holds off clicks during the network wait and m_opening during the reveal, when closing
 * is blocked too. Open puts everything back to the closed state for the next play.
 */
#include "lobby/gift_box_game.h"

#include <string>

#include "lobby/bonus_art.h"
#include "lobby/lobby_art.h"
#include "lobby/lobby_mgr.h"
#include "minigame/connectivity_probe.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/layout.h"
#include "platform/engine/panel.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/random.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"
#include "state/money.h"

namespace casino {

namespace {

// Relative to the box's button, and the same position the builder gives the lid, so a reset panel
// looks like a new one.
constexpr Vec3 kLidClosed{0.0F, 120.0F, 0.0F};
// Just clear of the box: the chosen box swells, and a lid flown any higher would cover
// the hint under the title.
constexpr Vec3 kLidOpen{0.0F, 190.0F, 0.0F};

std::string Dollars(int dollars) { return "$" + std::to_string(dollars); }

} // namespace

void GiftBoxGame::Open() {
    // The boxes are reset before the panel is shown, so the last play's open lids and amounts are
    // not seen.
    Xmas_MiniGameShow();
    SetShown(m_ObjXmasMiniGame, true);
}

void GiftBoxGame::Close() {
    if (m_opening) {
        return;
    }
    HidePanel();
}

// Undoes all that OpenTheBoxes and Reveal did to the boxes. The tweens are cancelled first,
// because one still running would go on moving or scaling its object after the reset.
void GiftBoxGame::ShowBoxesClosed() {
    for (int box = 0; box < BOX_COUNT; ++box) {
        const auto i = static_cast<std::size_t>(box);
        GetTweens().CancelAll(*m_XmasBoxLid.at(i));
        GetTweens().CancelAll(m_btnXmasBox.at(i)->Object());
        m_XmasBoxLid.at(i)->SetLocalPosition(kLidClosed);
        m_XmasBoxLid.at(i)->SetLocalRotation({});
        m_btnXmasBox.at(i)->Object().SetLocalScale({1.0F, 1.0F, 1.0F});
        SetShown(m_TextXmasBox.at(i), false);
        // The one place the boxes become clickable again. Reveal leaves them disabled, so another
        // pick needs the panel to be opened anew.
        m_btnXmasBox.at(i)->SetInteractable(true);
    }
}

void GiftBoxGame::Xmas_MiniGameShow() {
    m_opening = false;
    ShowBoxesClosed();
    // Filler until a play: OpenTheBoxes replaces these amounts with drawn ones before anything is
    // paid or shown.
    m_nXmasMiniGame_WinBox = bonus_rules::GIFT_BOX_AMOUNTS;
    SetShown(m_TextXmasResult, false);
    m_XmasExitButton->SetInteractable(true);
    JSAudioManager::PlaySoundEffect("p2_SantaLaugh");
    TextCurrentCash->SetText(FormatMoney(Store().Cash(), MoneyStyle::DollarsWithSign));
}

void GiftBoxGame::Xmas_ClickedBox(int nBoxIndex) {
    if (m_opening || m_probing) {
        return;
    }
    JSAudioManager::PlaySoundEffect("ButtonClick");
    // The choice is kept here across the probe, which takes no argument. The guard above stops a
    // later click from changing it while the probe is under way.
    m_nXmasMiniGame_BoxIndex = nBoxIndex;
    m_probing = true;
    StartTask(Probe());
}

Task GiftBoxGame::Probe() {
    const bool online = co_await ConnectivityProbe();
    // Cleared at once, so that each early return below leaves the boxes ready for another click.
    m_probing = false;
    if (!online) {
        Store().internet_connect = false;
        Popup(BONUS_CONNECTION_REQUIRED, BONUS_NOTICE_TITLE);
        co_return;
    }
    if (!FreeBonusReady()) {
        Popup("Christmas Gift is not ready.\nPlease, try later.", BONUS_NOTICE_TITLE);
        JSAudioManager::PlaySoundEffect("Notice_Show");
        co_return;
    }
    // Reached only when the player is online and the bonus is ready, so a refused click costs no
    // free play.
    RestartFreeBonus();
    JSAudioManager::PlaySoundEffect("p2_ChristmasSpin");
    OpenTheBoxes();
}

void GiftBoxGame::OpenTheBoxes() {
    // Set before anything else, so neither a click nor Close can get in between the payment and
    // the end of the reveal.
    m_opening = true;
    m_XmasExitButton->SetInteractable(false);
    m_nXmasMiniGame_WinBox = bonus_rules::DrawGiftBoxContents(Random::Instance());
    // The dollars of the chosen box, kept for the result line. With contents 50, 200, 20, 100 and
    // box 1 chosen this is 200, and GiftBoxPrize pays 20000 cents for it.
    m_nXmasMiniGame_WinCash = m_nXmasMiniGame_WinBox.at(static_cast<std::size_t>(m_nXmasMiniGame_BoxIndex));
    // Booked now: the reveal that follows changes nothing.
    PayPrize(bonus_rules::GiftBoxPrize(m_nXmasMiniGame_WinBox, m_nXmasMiniGame_BoxIndex));
    for (int box = 0; box < BOX_COUNT; ++box) {
        const auto i = static_cast<std::size_t>(box);
        m_btnXmasBox.at(i)->SetInteractable(false);
        // The text is filled in now but stays hidden until Reveal shows it.
        m_TextXmasBox.at(i)->SetText(Dollars(m_nXmasMiniGame_WinBox.at(i)));
        // The lid flies off with a tilt; the chosen box swells, the others give a small hop.
        const float tilt = box % 2 == 0 ? 18.0F : -18.0F;
        GetTweens().MoveTo(*m_XmasBoxLid.at(i), kLidOpen, 0.5F, {.ease = Ease::OutBack});
        GetTweens().RotateTo(*m_XmasBoxLid.at(i), {0.0F, 0.0F, tilt}, 0.5F, {.ease = Ease::OutBack});
        // The chosen box ends larger than before at 1.15, and the other three end smaller at 0.92,
        // which makes the pick stand out.
        const float swell = box == m_nXmasMiniGame_BoxIndex ? 1.15F : 0.92F;
        GetTweens().ScaleTo(m_btnXmasBox.at(i)->Object(), {swell, swell, 1.0F}, 0.6F, {.ease = Ease::OutBounce});
    }
    StartTask(Reveal());
}

Task GiftBoxGame::Reveal() {
    // The wait of 1.5 seconds outlasts the longest tween, 0.6 seconds, so the amounts appear over
    // boxes that have settled.
    co_await Wait(bonus_rules::GIFT_BOX_OPENING_SECONDS);
    JSAudioManager::PlaySoundEffect("Scratch_win");
    for (Text* amount : m_TextXmasBox) {
        SetShown(amount, true);
    }
    m_TextXmasResult->SetText("YOU WIN " + Dollars(m_nXmasMiniGame_WinCash) + "!");
    SetShown(m_TextXmasResult, true);
    // The store has held the prize since OpenTheBoxes; the balance on the panel catches up only
    // here, so it does not give the result away early.
    TextCurrentCash->SetText(FormatMoney(Store().Cash(), MoneyStyle::DollarsWithSign));
    LogPrize("Spin Get", FormatMoney(static_cast<std::int64_t>(m_nXmasMiniGame_WinCash) * 100, MoneyStyle::DollarsWithSign),
             Store().USER_NAME);
    // From here on Close works again.
    m_opening = false;
    m_XmasExitButton->SetInteractable(true);
}

// The array entries count from 0 and the object names from 1, so entry 0 binds to "m_btnXmasBox1".
// The builder numbers its objects the same way, and the two must stay in step.
const BoundFields<GiftBoxGame>& GiftBoxGame::Fields() {
    using G = GiftBoxGame;
    static const BoundFields<G> fields{
        {"m_ObjXmasMiniGame", &G::m_ObjXmasMiniGame},
        {&G::m_btnXmasBox, [](std::size_t i) { return "m_btnXmasBox" + std::to_string(i + 1); }},
        {&G::m_XmasBoxLid, [](std::size_t i) { return "m_XmasBoxLid" + std::to_string(i + 1); }},
        {&G::m_TextXmasBox, [](std::size_t i) { return "m_TextXmasBox" + std::to_string(i + 1); }},
        {"TextCurrentCash", &G::TextCurrentCash},
        {"TextLeftTime", &G::TextLeftTime},
        {"m_TextXmasResult", &G::m_TextXmasResult},
        {"m_XmasExitButton", &G::m_XmasExitButton},
    };
    return fields;
}

// Builds the hidden panel with the controller on the panel object itself. The texts start as
// placeholders: Open writes the balance, and OpenTheBoxes and Reveal the amounts and the result.
void BuildGiftBoxPanel(GameObject& root, LobbyMgr& lobby, float depth) {
    using namespace lobby_art;
    GameObject& panel =
        AddPanel(root, "m_ObjXmasMiniGame", {.size = {1920.0F, 1080.0F}, .depth = depth, .active = Activity::Inactive},
                 PanelStyle{.fill = Color::Rgb255(6, 30, 20, 235)})
            .Object();
    GiftBoxGame& game = panel.AddComponent<GiftBoxGame>();
    game.m_lobby = &lobby;
    AddImage(panel, "Snow", {.size = {1920.0F, 1080.0F}, .depth = 3.0F}, Snowfall()).Object().SetInputBlocking(
        InputBlocking::Pass);
    AddText(panel, "Title", {.position = {0.0F, 420.0F}, .size = {1400.0F, 100.0F}}, "\u2744 CHRISTMAS GIFTS \u2744",
            TextStyle{.fontSize = 76, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                      .outline = Color::Rgb255(150, 10, 30), .outlineWidth = 4},
            Color::Rgb255(255, 240, 240));
    AddText(panel, "Hint", {.position = {0.0F, 335.0F}, .size = {1400.0F, 50.0F}}, "PICK ONE GIFT AND WIN WHAT IS INSIDE",
            TextStyle{.fontSize = 36, .weight = FontWeight::Bold}, kGold);
    for (int box = 0; box < GiftBoxGame::BOX_COUNT; ++box) {
        // Spaces the boxes evenly around the middle, at -630, -210, 210 and 630.
        const float x = -630.0F + static_cast<float>(box) * 420.0F;
        const std::string number = std::to_string(box + 1);
        ButtonLook look;
        look.sprite = bonus_art::GiftBox(box);
        Button& button = AddButton(panel, "m_btnXmasBox" + number, {.position = {x, -40.0F}, .size = {260.0F, 220.0F}}, look);
        // The box number is captured by value, since the loop variable changes and is gone by the
        // time of a click; the game is captured by reference and has to outlive the button.
        button.AddClickHandler([&game, box](GameObject&) { game.Xmas_ClickedBox(box); });
        // The amount and the lid are children of the button, so they grow or shrink with the box.
        // The lid passes input on, which keeps the part of the box under it clickable.
        AddText(button.Object(), "m_TextXmasBox" + number,
                {.position = {0.0F, 20.0F}, .size = {240.0F, 90.0F}, .depth = -2.0F, .active = Activity::Inactive},
                "", TextStyle{.fontSize = 72, .weight = FontWeight::Bold, .outline = Color::Rgb255(90, 40, 0),
                              .outlineWidth = 4},
                Color::Rgb255(255, 236, 120));
        AddImage(button.Object(), "m_XmasBoxLid" + number,
                 {.position = {0.0F, 120.0F}, .size = {300.0F, 150.0F}, .depth = -1.0F}, bonus_art::GiftLid(box))
            .Object()
            .SetInputBlocking(InputBlocking::Pass);
    }
    AddText(panel, "m_TextXmasResult", {.position = {0.0F, -230.0F}, .size = {1200.0F, 100.0F}, .active = Activity::Inactive},
            "", TextStyle{.fontSize = 80, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                          .outline = Color::Rgb255(150, 10, 30), .outlineWidth = 4},
            Color::Rgb255(255, 236, 120));
    AddText(panel, "CashCaption", {.position = {-560.0F, -380.0F}, .size = {500.0F, 44.0F}}, "BALANCE",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "TextCurrentCash", {.position = {-560.0F, -430.0F}, .size = {560.0F, 60.0F}}, "$0.00",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kGold);
    AddText(panel, "TimeCaption", {.position = {560.0F, -380.0F}, .size = {500.0F, 44.0F}}, "NEXT GIFT",
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kCream.WithAlpha(0.8F));
    AddText(panel, "TextLeftTime", {.position = {560.0F, -430.0F}, .size = {500.0F, 60.0F}}, "Ready!",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold}, kCream);
    ButtonLook closeLook;
    closeLook.caption = "CLOSE";
    closeLook.captionStyle = TextStyle{.fontSize = 40, .weight = FontWeight::Bold};
    closeLook.sprite = Tile("bonus-xmas-close", 300, 96, Color::Rgb255(200, 30, 50), Color::Rgb255(100, 8, 20), kGold);
    Button& close = AddButton(panel, "m_XmasExitButton", {.position = {0.0F, -410.0F}, .size = {300.0F, 96.0F}}, closeLook);
    close.AddClickHandler([&game](GameObject&) { game.Xmas_MiniGameExit(); });
    // Runs after all the named objects have been made, as the binding finds them by name.
    BindFields(root, game, GiftBoxGame::Fields());
}

} // namespace casino
