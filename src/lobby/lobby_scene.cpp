// The lobby's layout. Sections:
//   helpers      small builders for the lobby's buttons and tiles
//   top bar      profile, name entry, title, balance, store and menu
//   game pages   the paged game list: table games, video poker, more
//   bottom bar   free bonus, bank, ranking, store sale
//   overlays     settings menu, privacy page, review offer, web notice, busy overlay
//   decorations  the season skins

#include "lobby/lobby_scene.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lobby/fortune_wheel_manager.h"
#include "lobby/gift_box_game.h"
#include "lobby/lobby_art.h"
#include "lobby/match_mini_game.h"
#include "lobby/shoot_out_game.h"
#include "lobby/lobby_mgr.h"
#include "services/offline_mark.h"
#include "lobby/my_web_view.h"
#include "minigame/busy_overlay.h"
#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/input_field.h"
#include "platform/engine/layout.h"
#include "platform/engine/paged_list.h"
#include "platform/engine/panel.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "poker/rules/poker_mode.h"

namespace casino {

namespace {

using namespace lobby_art;

// Depths: smaller is nearer. The overlays sit above the room in this order.
constexpr float kDecorationDepth = 5.0F;
constexpr float kSettingsDepth = -20.0F;
// The card match panel is built one step nearer than this, at -26, so it lies in front of the
// three free-bonus panels that share this depth.
constexpr float kBonusDepth = -25.0F;
// The privacy page and the review offer are placed from this value, at -28 and -29. Both stay
// behind the notice and in front of the bonus panels, so moving this constant moves all three.
constexpr float kNoticeDepth = -30.0F;
constexpr float kLoadingDepth = -50.0F;

const TextStyle kCaption{.fontSize = 34, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)};

// ---- helpers -----------------------------------------------------------------------------

Button& AddLobbyButton(GameObject& parent, std::string name, const Place& place, std::string caption,
                       Sprite face, std::function<void()> action, int fontSize = 34) {
    ButtonLook look;
    look.caption = std::move(caption);
    look.captionStyle = kCaption;
    // Must follow the copy of kCaption, which would otherwise put its own size of 34 back over the
    // one asked for.
    look.captionStyle.fontSize = fontSize;
    look.sprite = std::move(face);
    Button& button = AddButton(parent, std::move(name), place, look);
    // The handler drops the pressed object, so an action that must know which button was pressed
    // needs its own handler. The action is moved into the closure and lives as long as the
    // handler. An empty action may be passed only if the handlers are cleared afterwards, since
    // calling an empty std::function throws.
    button.AddClickHandler([action = std::move(action)](GameObject&) { action(); });
    return button;
}

// The width and height are those of the art. The button's own size comes from its Place, and the
// two may differ: the BUY button is 136 wide with art made 140 wide.
Sprite BrassTile(std::string_view name, int width, int height) {
    return Tile(name, width, height, Color::Rgb255(120, 24, 40), Color::Rgb255(58, 6, 18), kGold);
}

Sprite GreenTile(std::string_view name, int width, int height) {
    return Tile(name, width, height, Color::Rgb255(40, 170, 90), Color::Rgb255(10, 90, 46), kGold);
}

// A tile of the game pages: its art, then its caption in the dark band at its foot.
Button& AddGameTile(GameObject& page, std::string name, Vec2 position, std::string caption, Sprite art,
                    std::function<void()> action, Vec2 size = {390.0F, 260.0F}) {
    // The button's own caption stays empty because the words go into a separate child, which can
    // sit at the foot of the art instead of in the middle.
    Button& button = AddLobbyButton(page, std::move(name), {.position = position, .size = size}, "", std::move(art),
                                    std::move(action));
    // The offset follows the tile's height, so both tile sizes keep the caption in the same part
    // of the art: 260 high puts it at -88.4, 250 high at -85. The text is 30 narrower than the
    // tile, and a long caption shrinks to fit that width.
    AddText(button.Object(), "Text", {.position = {0.0F, -size.y * 0.34F}, .size = {size.x - 30.0F, 52.0F}},
            std::move(caption), TextStyle{.fontSize = 30, .weight = FontWeight::Bold, .fit = TextFit::Shrink}, kCream);
    return button;
}

Text& AddMarkedRow(GameObject& parent, std::string buttonName, std::string markName, Vec2 position, std::string caption,
                   std::function<void()> action, GameObject*& mark) {
    Button& button = AddLobbyButton(parent, std::move(buttonName), {.position = position, .size = {340.0F, 96.0F}},
                                    std::move(caption), BrassTile("lobby-menu-row", 340, 96), std::move(action), 32);
    // Moves the words left to make room for the check mark, which covers x 93 to 143 of a row that
    // ends at 170.
    button.Caption()->Object().SetLocalPosition(Vec2{-28.0F, 0.0F});
    // Writes the mark's object into the caller's pointer, here a field of LobbyMgr, as soon as the
    // row is built. The pointer does not own the object, which is a child of the button.
    mark = &AddImage(button.Object(), std::move(markName), {.position = {118.0F, 4.0F}, .size = {50.0F, 50.0F}},
                     CheckMark())
                .Object();
    return *button.Caption();
}

// ---- top bar -----------------------------------------------------------------------------

void BuildTopBar(GameObject& root, LobbyMgr& lobby) {
    // Positions count from the centre of a 1920 by 1080 room, with y growing upwards. This frame,
    // 120 wide at x -870, covers x -930 to -810, close to the left edge at -960.
    AddImage(root, "fb_ProfilePicBack", {.position = {-870.0F, 468.0F}, .size = {120.0F, 120.0F},
                                                                      .depth = -1.0F},
                                        ProfileFrame())
                                   .Object();
    // This field is set by hand. Widgets such as m_TextName keep only their names here, and
    // BindFields connects the lobby's fields once the whole tree is built, so a rename must be
    // made on both sides.
    lobby.fb_ProfilePic =
        &AddImage(root, "fb_ProfilePic", {.position = {-870.0F, 468.0F}, .size = {100.0F, 100.0F}}, DefaultProfile());
    AddText(root, "m_TextName", {.position = {-620.0F, 500.0F}, .size = {360.0F, 54.0F}}, "PLAYER",
                                TextStyle{.fontSize = 40, .weight = FontWeight::Bold, .align = TextAlign::Left,
                                          .fit = TextFit::Shrink, .shadow = Color::Rgb255(0, 0, 0, 180)},
                                kCream);
    // Takes exactly the place of m_TextName and starts hidden. The two must not be shown together,
    // or their words would overprint each other.
    AddText(root, "LoadingText", {.position = {-620.0F, 500.0F}, .size = {360.0F, 54.0F},
                                                       .active = Activity::Inactive},
                                 "Loading profile...", TextStyle{.fontSize = 30, .align = TextAlign::Left}, kCream)
                             .Object();
    InputFieldLook entry;
    entry.placeholder = "New nickname";
    entry.textStyle = TextStyle{.fontSize = 28, .align = TextAlign::Left};
    entry.background = PanelStyle{.fill = kCream, .cornerRadius = 12.0F, .border = kDeepGold, .borderWidth = 3.0F};
    InputField& nameEntry = AddInputField(root, "m_InputFieldName", {.position = {-650.0F, 436.0F}, .size = {300.0F, 56.0F}},
                                            entry);
    nameEntry.SetCharacterLimit(NICKNAME_ENTRY_LIMIT);
    // The two handlers have opposite conditions: text goes to CommitNickname from the commit
    // event, an empty entry only from the submit event. If one press of Enter raises both events,
    // the name is still passed on once, so keep the conditions opposite when changing either.
    nameEntry.AddCommitHandler([&lobby](const std::string& text) {
        // Losing the focus with nothing typed is not a commit of an empty name.
        if (!text.empty()) {
            lobby.CommitNickname(text);
        }
    });
    // Enter on an empty entry is a commit the player asked for, and gets its refusal.
    nameEntry.AddSubmitHandler([&lobby](const std::string& text) {
        if (text.empty()) {
            lobby.CommitNickname(text);
        }
    });
    AddLobbyButton(root, "m_ChangeNameButton",
                                               {.position = {-420.0F, 436.0F}, .size = {140.0F, 60.0F}}, "NAME",
                                               BrassTile("lobby-small", 140, 60), [&lobby] { lobby.ClickedChangeName(); }, 26);
    AddLobbyButton(root, "fb_LoginButton", {.position = {-420.0F, 500.0F}, .size = {140.0F, 54.0F},
                                                                    .active = Activity::Inactive},
                                           "LOG IN",
                                           Tile("lobby-login", 140, 54, Color::Rgb255(70, 100, 200),
                                                Color::Rgb255(30, 50, 140), kGold),
                                           [&lobby] { lobby.OnLoginClick(); }, 24);

    AddText(root, "Title", {.position = {-10.0F, 490.0F}, .size = {560.0F, 80.0F}}, "CASINO",
            TextStyle{.fontSize = 62, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 200),
                      .shadowOffset = {4.0F, -4.0F}, .outline = kDeepGold, .outlineWidth = 3},
            kGold);
    AddText(root, "Subtitle", {.position = {-10.0F, 432.0F}, .size = {560.0F, 40.0F}}, "VIDEO POKER  \u2660 \u2665 \u2666 \u2663  TABLE GAMES",
            TextStyle{.fontSize = 22, .weight = FontWeight::Bold}, kCream.WithAlpha(0.85F));

    AddPanel(root, "CashPanel", {.position = {505.0F, 468.0F}, .size = {400.0F, 122.0F}},
             PanelStyle{.fill = Color::Rgb255(0, 0, 0, 150), .cornerRadius = 22.0F, .border = kGold, .borderWidth = 3.0F});
    // The amount shrinks to stay within 380 of the 400 wide cash panel, so a large balance gets
    // smaller figures rather than running over the gold border or under the BUY button.
    AddText(root, "m_LobbyCash", {.position = {505.0F, 490.0F}, .size = {380.0F, 64.0F}}, "$0.00",
                                 TextStyle{.fontSize = 54, .weight = FontWeight::Bold, .fit = TextFit::Shrink,
                                           .shadow = Color::Rgb255(0, 0, 0, 200)},
                                 kGold);
    AddText(root, "m_LobbyCredit", {.position = {505.0F, 436.0F}, .size = {380.0F, 40.0F}},
                                   "CREDIT 0", TextStyle{.fontSize = 30, .weight = FontWeight::Bold, .fit = TextFit::Shrink},
                                   kCream);
    // Sits just under the cash panel: the panel's lower edge is at 468 - 61 = 407 and the mark's
    // upper edge at 388 + 17 = 405.
    AddOfflineMark(root, {.position = {505.0F, 388.0F}, .size = {240.0F, 34.0F}});
    AddLobbyButton(root, "InsertCashButton", {.position = {785.0F, 468.0F}, .size = {136.0F, 100.0F}}, "BUY",
                   GreenTile("lobby-buy", 140, 100), [&lobby] { lobby.ClickedInsertCash(); }, 36);
    AddLobbyButton(root, "MenuButton", {.position = {902.0F, 468.0F}, .size = {84.0F, 100.0F}}, "\u2261",
                   BrassTile("lobby-menu", 90, 100), [&lobby] { lobby.ClickedMenu(); }, 64);
}

// ---- game pages --------------------------------------------------------------------------

void BuildTableGamesPage(GameObject& page, LobbyMgr& lobby) {
    AddText(page, "Heading", {.position = {0.0F, 290.0F}, .size = {1200.0F, 56.0F}}, "TABLE GAMES & FREE GAMES",
            TextStyle{.fontSize = 40, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 180)}, kGold);
    // One tile as data. Holding the click as a pointer to a LobbyMgr method lets a single loop
    // build all the tiles, and lets the loop pick out special tiles by comparing that pointer.
    struct Entry {
        const char* name;
        const char* caption;
        const char* glyph;
        Color top;
        Color bottom;
        void (LobbyMgr::*action)();
    };
    // The order decides the place: the first five entries form the upper row, the others the lower
    // one. The size is written out, so a removed entry needs the number lowered too; otherwise the
    // array ends in an entry whose name and action are null.
    const std::array<Entry, 10> entries{{
        {"BlackjackButton", "BLACKJACK", "A\u2660", Color::Rgb255(30, 130, 70), Color::Rgb255(8, 60, 30),
         &LobbyMgr::ClickedBlackjack},
        {"RouletteButton", "ROULETTE", "\u25CE", Color::Rgb255(170, 30, 40), Color::Rgb255(60, 6, 14),
         &LobbyMgr::ClickedRoulette},
        {"SlidePuzzleButton", "SLIDE PUZZLE", "\u25A6", Color::Rgb255(60, 90, 190), Color::Rgb255(18, 30, 90),
         &LobbyMgr::ClickedSlidePuzzle},
        {"JokerGameButton", "MEMORY TILES", "\u2726", Color::Rgb255(130, 60, 180), Color::Rgb255(50, 14, 80),
         &LobbyMgr::ClickedJokerGame},
        {"DuckGameButton", "SHOOTING GALLERY", "\u25C9", Color::Rgb255(200, 120, 30), Color::Rgb255(100, 46, 6),
         &LobbyMgr::ClickedDuckGame},
        {"MatchGameButton", "CARD MATCH", "\u2665\u2660", Color::Rgb255(30, 150, 160), Color::Rgb255(8, 60, 80),
         &LobbyMgr::ClickedMatchGame},
        {"JumpRunnerButton", "JUMP RUNNER", "\u25B2", Color::Rgb255(230, 110, 70), Color::Rgb255(110, 36, 20),
         &LobbyMgr::ClickedJumpRunner},
        {"KenoComingButton", "KENO", "\u2460", Color::Rgb255(70, 70, 80), Color::Rgb255(24, 24, 30),
         &LobbyMgr::ClickedKenoComing},
        {"SlotComingSoonButton", "SLOTS", "7", Color::Rgb255(70, 70, 80), Color::Rgb255(24, 24, 30),
         &LobbyMgr::ClickedSlotComingSoon},
        {"MoreButton", "MORE GAMES", "+", Color::Rgb255(20, 120, 130), Color::Rgb255(6, 50, 60), &LobbyMgr::ClickedMore},
    }};
    // Five free and table games above, the card match, the jump runner and the rest below.
    constexpr Vec2 kTile{320.0F, 250.0F};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        const bool top = i < 5;
        // The lower row is centred on however many entries are left. With ten entries both rows
        // have five columns, so entry 7 is column 2 and lands at (2 - 2) * 340 = 0, while entry 0
        // lands at -680. An eleventh entry would make six columns below, with the outer tiles
        // centred at 850 and reaching 1010, past the list's edge at 860, where clipping cuts them.
        const std::size_t columns = top ? 5 : entries.size() - 5;
        const std::size_t column = top ? i : i - 5;
        const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0F) * 340.0F;
        const float y = top ? 115.0F : -165.0F;
        // Copied out of the entry because the click handler outlives this function, and the array
        // that `entry` refers to does not. The lobby can be captured by reference because it is a
        // component in the same scene tree as the tiles.
        const auto action = entry.action;
        Button& tile = AddGameTile(page, entry.name, {x, y}, entry.caption,
                                   GameTile(std::string("lobby-tile-") + entry.name, 320, 250, entry.top, entry.bottom,
                                            entry.glyph, kCream),
                                   [&lobby, action] { (lobby.*action)(); }, kTile);
        // The label is all that sets these two apart here; they are built as ordinary tiles and a
        // click still reaches their LobbyMgr method.
        if (action == &LobbyMgr::ClickedKenoComing || action == &LobbyMgr::ClickedSlotComingSoon) {
            AddText(tile.Object(), "Soon", {.position = {0.0F, 98.0F}, .size = {280.0F, 40.0F}}, "COMING SOON",
                    TextStyle{.fontSize = 24, .weight = FontWeight::Bold}, kGold);
        }
        if (action == &LobbyMgr::ClickedMatchGame) {
            // Uses the same spot at the top of the tile as the "COMING SOON" label, so a tile can
            // carry one or the other. It starts with the ready text, the same one the free-bonus
            // buttons start with.
            AddText(tile.Object(), "Match_TextLeftTimeLobby", {.position = {0.0F, 98.0F}, .size = {280.0F, 40.0F}},
                    std::string(COUNTDOWN_READY_TEXT), TextStyle{.fontSize = 28, .weight = FontWeight::Bold}, kGold);
        }
    }
}

void BuildVideoPokerPage(GameObject& page, LobbyMgr& lobby) {
    // The sprites are stored in the lobby before any button is made, because the buttons below
    // take their first faces from these fields. Making a button earlier would give it an empty
    // sprite.
    lobby.m_sprHandRed = Tile("lobby-poker-red", 400, 110, Color::Rgb255(210, 40, 50), Color::Rgb255(100, 8, 20), kGold);
    lobby.m_sprHandBlue = Tile("lobby-poker-blue", 400, 110, Color::Rgb255(50, 110, 230), Color::Rgb255(14, 36, 120), kGold);
    lobby.m_sprHandButtonBlueLeft =
        Tile("lobby-hand-lit", 300, 76, Color::Rgb255(70, 150, 255), Color::Rgb255(20, 70, 180), kGold);
    lobby.m_sprHandButtonBlueRight = lobby.m_sprHandButtonBlueLeft;
    lobby.m_sprHandButtonBlueDarkLeft =
        Tile("lobby-hand-dark", 300, 76, Color::Rgb255(30, 36, 60), Color::Rgb255(12, 14, 28), kDeepGold);
    lobby.m_sprHandButtonBlueDarkRight = lobby.m_sprHandButtonBlueDarkLeft;

    AddText(page, "Heading", {.position = {-590.0F, 262.0F}, .size = {440.0F, 60.0F}}, "VIDEO POKER",
            TextStyle{.fontSize = 44, .weight = FontWeight::Bold, .align = TextAlign::Left,
                      .shadow = Color::Rgb255(0, 0, 0, 180)},
            kGold);
    AddText(page, "Hint", {.position = {590.0F, 262.0F}, .size = {440.0F, 50.0F}}, "16 VARIANTS • PICK ONE",
            TextStyle{.fontSize = 28, .weight = FontWeight::Bold, .align = TextAlign::Right}, kCream.WithAlpha(0.8F));
    // The page is first drawn for a single hand: this button gets the lit face and MULTI HAND the
    // dark one.
    AddLobbyButton(page, "m_btnHandSingle", {.position = {-160.0F, 262.0F}, .size = {300.0F, 76.0F}},
                                    "SINGLE HAND", lobby.m_sprHandButtonBlueLeft, [&lobby] { lobby.ClickedHandSingle(); }, 30);
    AddLobbyButton(page, "m_btnHandMulti", {.position = {160.0F, 262.0F}, .size = {300.0F, 76.0F}},
                                   "MULTI HAND", lobby.m_sprHandButtonBlueDarkRight, [&lobby] { lobby.ClickedHandMulti(); }, 30);

    for (int number = 1; number <= LobbyMgr::POKER_BUTTON_COUNT; ++number) {
        // Must match the text PokerButtonName writes, down to the space and the brackets, or
        // PokerModeForButton finds no variant for the button.
        const std::string name = "Button (" + std::to_string(number) + ")";
        const auto mode = PokerModeForButton(name);
        const int index = number - 1;
        // Fills rows of four from the left, downwards. Number 7 has index 6, so it is column 2 of
        // row 1: x is -645 + 860 = 215 and y is 150 - 122 = 28. Its caption comes from the mapping
        // table, which makes it bonus poker.
        const float x = -645.0F + static_cast<float>(index % 4) * 430.0F;
        const float y = 150.0F - static_cast<float>(index / 4) * 122.0F;
        Button& button = AddLobbyButton(page, name, {.position = {x, y}, .size = {400.0F, 110.0F}},
                                        std::string(GetModeName(mode.value_or(PokerMode::NONE_MODE))),
                                        lobby.m_sprHandRed, {}, 30);
        // The handler made by AddLobbyButton would call the empty action passed above, and it does
        // not pass on the pressed object. It is replaced by one that does, since ClickedVideoPoker
        // is shared by all the variant buttons and has only that object to tell them apart.
        button.ClearClickHandlers();
        button.AddClickHandler([&lobby](GameObject& pressed) { lobby.ClickedVideoPoker(pressed); });
        Text* caption = button.Caption();
        // The style is copied, changed and set again so that the font size, weight and shadow from
        // AddLobbyButton are kept. Wrapping within 360 by 100 lets a long variant name take two
        // lines inside the 400 by 110 button.
        TextStyle style = caption->Style();
        style.wrap = TextWrap::Wrap;
        caption->SetStyle(style);
        caption->Object().SetSize({360.0F, 100.0F});
    }
}

void BuildMorePage(GameObject& page, LobbyMgr& lobby) {
    AddText(page, "Heading", {.position = {0.0F, 290.0F}, .size = {1200.0F, 56.0F}}, "MORE FROM THE CASINO",
            TextStyle{.fontSize = 40, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 180)}, kGold);
    // The four tiles stand 420 apart and are 390 wide, which leaves gaps of 30. The outer ones
    // reach 630 + 195 = 825, inside the list's edge at 860.
    AddGameTile(page, "RateButton", {-630.0F, 0.0F}, "RATE US",
                GameTile("lobby-tile-rate", 390, 260, Color::Rgb255(200, 150, 30), Color::Rgb255(110, 60, 6), "\u2605",
                         kCream),
                [&lobby] { lobby.ClickedRate(); });
    AddGameTile(page, "FriendsButton", {-210.0F, 0.0F}, "INVITE FRIENDS",
                GameTile("lobby-tile-friends", 390, 260, Color::Rgb255(60, 100, 200), Color::Rgb255(20, 36, 100),
                         "\u263A", kCream),
                [&lobby] { lobby.ClickedFriends(); });
    AddGameTile(page, "RichButton", {210.0F, 0.0F}, "HIGH ROLLERS",
                GameTile("lobby-tile-rich", 390, 260, Color::Rgb255(150, 30, 60), Color::Rgb255(60, 6, 20), "$", kGold),
                [&lobby] { lobby.ClickedRich(); });
    AddGameTile(page, "ZooButton", {630.0F, 0.0F}, "CASINO ZOO",
                GameTile("lobby-tile-zoo", 390, 260, Color::Rgb255(40, 140, 80), Color::Rgb255(10, 60, 30), "\u2618",
                         kCream),
                [&lobby] { lobby.ClickedZoo(); });
}

void BuildGamePages(GameObject& root, LobbyMgr& lobby) {
    PagedList& pages = AddPagedList(root, "m_GamePages", {.position = {0.0F, -35.0F}, .size = {1720.0F, 700.0F}});
    // Cuts off whatever lies outside the 1720 by 700 window, so neighbouring pages do not show
    // beside the current one.
    pages.Object().SetClipping(Clipping::ClipChildren);
    // The order of these calls gives the page numbers: table games 0, video poker 1, more 2. The
    // dots and arrows count on the same numbers.
    BuildTableGamesPage(pages.AddPage(), lobby);
    BuildVideoPokerPage(pages.AddPage(), lobby);
    BuildMorePage(pages.AddPage(), lobby);
    // One dot per page under the list; the lit one is the page shown.
    std::vector<Image*> dots;
    // Must run after the pages are added, since it makes as many dots as there are pages by then.
    // Three pages give dots at x -44, 0 and 44.
    for (int i = 0; i < pages.PageCount(); ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(pages.PageCount() - 1) / 2.0F) * 44.0F;
        dots.push_back(&AddImage(root, "PageDot[" + std::to_string(i) + "]",
                                 {.position = {x, -360.0F}, .size = {22.0F, 22.0F}}, shapes::Circle(22, Color::White())));
    }
    // The list of dots is captured by value because the local vector is gone once this function
    // returns, while the handler is still called on later page changes. The dots themselves belong
    // to the scene.
    const auto light = [dots](int page) {
        for (std::size_t i = 0; i < dots.size(); ++i) {
            dots[i]->SetColor(static_cast<int>(i) == page ? kGold : kCream.WithAlpha(0.3F));
        }
    };
    // Called once by hand for the page shown at the start, because the handler registered next
    // hears only of later changes. The arrows below are set the same way.
    light(pages.CurrentPage());
    pages.AddPageChangedHandler(light);
    Button& previous = AddLobbyButton(root, "PreviousPageButton", {.position = {-905.0F, -35.0F}, .size = {80.0F, 150.0F}},
                                      "", ArrowLeft(), [&lobby] { lobby.ClickedPreviousPage(); });
    Button& next = AddLobbyButton(root, "NextPageButton", {.position = {905.0F, -35.0F}, .size = {80.0F, 150.0F}}, "",
                                  ArrowRight(), [&lobby] { lobby.ClickedNextPage(); });
    // An arrow shows only where there is a page to go to.
    const auto arrows = [&previous, &next, count = pages.PageCount()](int page) {
        // The page count was taken when the closure was made, so a page added later would not be
        // reachable by the arrow. With three pages, page 0 hides the left arrow, and page 2 hides
        // the right one because 2 + 1 < 3 is false.
        SetShown(previous, page > 0);
        SetShown(next, page + 1 < count);
    };
    arrows(pages.CurrentPage());
    pages.AddPageChangedHandler(arrows);
}

// ---- bottom bar --------------------------------------------------------------------------

void BuildBottomBar(GameObject& root, LobbyMgr& lobby) {
    Button& spin = AddLobbyButton(root, "m_TopSpinButton", {.position = {-600.0F, -470.0F}, .size = {400.0F, 120.0F}},
                                  "", GreenTile("lobby-bonus", 400, 120), [&lobby] { lobby.ClickedFreeSpin(); });
    AddText(spin.Object(), "Text", {.position = {0.0F, 20.0F}, .size = {380.0F, 50.0F}}, "FREE BONUS",
            TextStyle{.fontSize = 38, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)}, kCream);
    AddText(spin.Object(), "m_TextBonusTime", {.position = {0.0F, -26.0F}, .size = {380.0F, 40.0F}},
                                     std::string(COUNTDOWN_READY_TEXT), TextStyle{.fontSize = 30, .weight = FontWeight::Bold},
                                     kGold);
    // Shares its place and its click with m_TopSpinButton and starts hidden. A season's look names
    // one of the two, so only one should be active at a time; each has its own countdown text.
    Button& soc = AddLobbyButton(root, "m_SocMiniGameButton", {.position = {-600.0F, -470.0F}, .size = {400.0F, 120.0F},
                                                               .active = Activity::Inactive},
                                 "", GreenTile("lobby-shootout", 400, 120), [&lobby] { lobby.ClickedFreeSpin(); });
    AddImage(soc.Object(), "Ball", {.position = {-150.0F, 0.0F}, .size = {80.0F, 80.0F}}, SoccerBall());
    // The ball covers x -190 to -110 of the button. The two texts are 300 wide and centred at 40,
    // so they begin at -110, right where the ball ends.
    AddText(soc.Object(), "Text", {.position = {40.0F, 20.0F}, .size = {300.0F, 50.0F}}, "SHOOT-OUT",
            TextStyle{.fontSize = 38, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 160)}, kCream);
    AddText(soc.Object(), "Soc_TextLeftTimeLobby", {.position = {40.0F, -26.0F}, .size = {300.0F, 40.0F}},
            std::string(COUNTDOWN_READY_TEXT),
            TextStyle{.fontSize = 30, .weight = FontWeight::Bold}, kGold);

    AddLobbyButton(root, "BankButton", {.position = {-180.0F, -470.0F}, .size = {340.0F, 110.0F}}, "BANK",
                   BrassTile("lobby-bar", 340, 110), [&lobby] { lobby.ClickedBank(); }, 40);
    // Starts hidden with its place kept free: BANK ends at x -10 and STORE begins at 430, and this
    // button covers 30 to 370. Showing it therefore moves nothing else in the bar.
    AddLobbyButton(root, "m_RankButton", {.position = {200.0F, -470.0F}, .size = {340.0F, 110.0F},
                                                               .active = Activity::Inactive},
                                         "RANKING", BrassTile("lobby-bar", 340, 110), [&lobby] { lobby.ClickedRank(); }, 40)
                              .Object();
    // Leads to the same method as the BUY button in the top bar, so a change to ClickedInsertCash
    // affects both.
    AddLobbyButton(root, "StoreButton", {.position = {600.0F, -470.0F}, .size = {340.0F, 110.0F}}, "STORE",
                   BrassTile("lobby-bar", 340, 110), [&lobby] { lobby.ClickedInsertCash(); }, 40);
    // Overlaps the upper right corner of the STORE button, hence the nearer depth of -2: the
    // badge's lower edge is at -427 and the button's upper edge at -415.
    AddImage(root, "m_Sale1_Tooltip",
             {.position = {720.0F, -392.0F}, .size = {150.0F, 70.0F}, .depth = -2.0F, .active = Activity::Inactive},
             SaleBadge());
    // Lies one step in front of the season decorations. The row is 1900 wide and reaches over the
    // tops of the bottom bar's buttons, so it lets input pass; otherwise it would take clicks
    // meant for them.
    AddImage(root, "m_ObjParticleBottom",
             {.position = {0.0F, -392.0F}, .size = {1900.0F, 60.0F}, .depth = kDecorationDepth - 1.0F,
              .active = Activity::Inactive},
             SparkleRow())
        .Object()
        .SetInputBlocking(InputBlocking::Pass);
}

// ---- overlays ----------------------------------------------------------------------------

GameObject& AddDimmer(GameObject& root, std::string name, float depth, int alpha) {
    // Covers the whole room and starts hidden. The overlays hang their frames and buttons under
    // it, so switching this one object shows or hides an entire overlay. A higher alpha darkens
    // the room more: 170 of 255 is about two thirds.
    Panel& dim = AddPanel(root, std::move(name), {.position = {0.0F, 0.0F}, .size = {1920.0F, 1080.0F}, .depth = depth,
                                                  .active = Activity::Inactive},
                          PanelStyle{.fill = Color::Rgb255(0, 0, 0, alpha)});
    return dim.Object();
}

PanelStyle Frame() {
    return PanelStyle{.fill = Color::Rgb255(40, 6, 14, 245), .cornerRadius = 30.0F, .border = kGold, .borderWidth = 5.0F};
}

void BuildSettings(GameObject& root, LobbyMgr& lobby) {
    GameObject& dim = AddDimmer(root, "m_SettingPanel", kSettingsDepth, 170);
    GameObject& frame = AddPanel(dim, "Frame", {.size = {1000.0F, 960.0F}}, Frame()).Object();
    AddText(frame, "Title", {.position = {0.0F, 404.0F}, .size = {800.0F, 70.0F}}, "SETTINGS",
            TextStyle{.fontSize = 54, .weight = FontWeight::Bold, .shadow = Color::Rgb255(0, 0, 0, 180)}, kGold);
    // The last argument is filled in during the call, so the lobby has its mark pointers for these
    // rows before BindFields runs.
    AddMarkedRow(frame, "MenuMusicButton", "m_ImageMusic", {-190.0F, 294.0F}, "MUSIC", [&lobby] { lobby.MenuMusicButton(); },
                 lobby.m_ImageMusic);
    AddMarkedRow(frame, "MenuEffectButton", "m_ImageSound", {190.0F, 294.0F}, "SOUND",
                 [&lobby] { lobby.MenuEffectButton(); }, lobby.m_ImageSound);
    AddMarkedRow(frame, "MenuHintsButton", "m_ImageHints", {-190.0F, 184.0F}, "HINTS", [&lobby] { lobby.MenuHintsButton(); },
                 lobby.m_ImageHints);
    AddMarkedRow(frame, "MenuMistakeWarningButton", "m_ImageMistakeWarning", {190.0F, 184.0F}, "WARNINGS",
                 [&lobby] { lobby.MenuMistakeWarningButton(); }, lobby.m_ImageMistakeWarning);
    AddMarkedRow(frame, "MenuFourColourDeckButton", "m_ImageFourColourDeck", {0.0F, 74.0F}, "4 COLOURS",
                 [&lobby] { lobby.MenuFourColourDeckButton(); }, lobby.m_ImageFourColourDeck);
    AddText(frame, "SpeedTitle", {.position = {0.0F, -26.0F}, .size = {800.0F, 44.0F}}, "VIDEO POKER SPEED",
            TextStyle{.fontSize = 32, .weight = FontWeight::Bold}, kCream);
    const std::array<std::pair<const char*, void (LobbyMgr::*)()>, 3> speeds{{
        {"SLOW", &LobbyMgr::MenuSpeedButton1},
        {"NORMAL", &LobbyMgr::MenuSpeedButton2},
        {"FAST", &LobbyMgr::MenuSpeedButton3},
    }};
    // Holds the addresses of the lobby's fields, not their values, so the loop can store each new
    // mark through them. The order must match `speeds`: entry 0 is SLOW and fills m_ImageSpeed1,
    // while the object names count from 1.
    std::array<GameObject**, 3> marks{&lobby.m_ImageSpeed1, &lobby.m_ImageSpeed2, &lobby.m_ImageSpeed3};
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        // Copied for the click handler, because `speeds` is local and gone by the time the button
        // is pressed.
        const auto action = speeds.at(i).second;
        const float x = -310.0F + static_cast<float>(i) * 310.0F;
        Button& button = AddLobbyButton(frame, "MenuSpeedButton" + std::to_string(i + 1),
                                        {.position = {x, -100.0F}, .size = {290.0F, 96.0F}}, speeds.at(i).first,
                                        BrassTile("lobby-speed", 290, 96), [&lobby, action] { (lobby.*action)(); }, 30);
        *marks.at(i) = &AddImage(button.Object(), "m_ImageSpeed" + std::to_string(i + 1),
                                 {.position = {98.0F, 4.0F}, .size = {46.0F, 46.0F}, .active = Activity::Inactive},
                                 CheckMark())
                            .Object();
        // Shifts the word left of the check mark, as in the rows above but by less, since these
        // buttons are only 290 wide. The marks start hidden, so no speed looks chosen until one is
        // shown.
        button.Caption()->Object().SetLocalPosition(Vec2{-24.0F, 0.0F});
    }
    AddLobbyButton(frame, "MenuMoreGamesButton", {.position = {-310.0F, -230.0F}, .size = {290.0F, 96.0F}}, "MORE GAMES",
                   BrassTile("lobby-speed", 290, 96), [&lobby] { lobby.MenuMoreGamesButton(); }, 28);
    AddLobbyButton(frame, "MenuContactusButton", {.position = {0.0F, -230.0F}, .size = {290.0F, 96.0F}}, "CONTACT US",
                   BrassTile("lobby-speed", 290, 96), [&lobby] { lobby.MenuContactusButton(); }, 28);
    AddLobbyButton(frame, "MenuPrivacyPolicyButton", {.position = {310.0F, -230.0F}, .size = {290.0F, 96.0F}}, "PRIVACY",
                   BrassTile("lobby-speed", 290, 96), [&lobby] { lobby.MenuPrivacyPolicyButton(); }, 28);
    AddLobbyButton(frame, "MenuExitButton", {.position = {0.0F, -374.0F}, .size = {320.0F, 100.0F}}, "CLOSE",
                   GreenTile("lobby-close", 320, 100), [&lobby] { lobby.MenuExitButton(); }, 38);
}

void BuildWebView(GameObject& root, LobbyMgr& lobby) {
    GameObject& dim = AddDimmer(root, "m_WebViewPanel", kNoticeDepth + 2.0F, 190);
    GameObject& frame = AddPanel(dim, "Frame", {.size = {1000.0F, 460.0F}}, Frame()).Object();
    AddText(frame, "Title", {.position = {0.0F, 150.0F}, .size = {800.0F, 60.0F}}, "PRIVACY POLICY",
            TextStyle{.fontSize = 46, .weight = FontWeight::Bold}, kGold);
    Text& status = AddText(frame, "status", {.position = {0.0F, 30.0F}, .size = {880.0F, 120.0F}},
                           "The page has been opened in your web browser.",
                           TextStyle{.fontSize = 34, .wrap = TextWrap::Wrap}, kCream);
    // Created under the root rather than under the dimmer, so the component's object is not
    // switched off while the panel is hidden.
    MyWebView& view = root.CreateChild("MyWebView").AddComponent<MyWebView>();
    // Connected by hand, because the BindFields call at the end is given only the lobby as its
    // target.
    view.status = &status;
    AddLobbyButton(frame, "WebViewExitButton", {.position = {0.0F, -140.0F}, .size = {300.0F, 96.0F}}, "CLOSE",
                   GreenTile("lobby-close", 320, 100), [&lobby] { lobby.WebViewExitButton(); }, 36);
}

void BuildReviewOffer(GameObject& root, LobbyMgr& lobby) {
    // One step in front of the privacy page and one behind the web notice, so a notice shown at
    // the same time covers the offer.
    GameObject& dim = AddDimmer(root, "m_ReviewPanel", kNoticeDepth + 1.0F, 170);
    GameObject& frame = AddPanel(dim, "Frame", {.size = {1000.0F, 520.0F}}, Frame()).Object();
    AddText(frame, "Title", {.position = {0.0F, 180.0F}, .size = {800.0F, 70.0F}}, "ENJOYING THE GAME?",
            TextStyle{.fontSize = 50, .weight = FontWeight::Bold}, kGold);
    AddText(frame, "Stars", {.position = {0.0F, 95.0F}, .size = {800.0F, 70.0F}}, "\u2605 \u2605 \u2605 \u2605 \u2605",
            TextStyle{.fontSize = 60}, kGold);
    // The amount is written from REVIEW_REWARD_CENTS rather than typed into the sentence, so the
    // promise follows the constant when it changes.
    AddText(frame, "Offer", {.position = {0.0F, 5.0F}, .size = {860.0F, 100.0F}},
            "Rate the game and get " + LobbyMgr::ConvertCashToCent(LobbyMgr::REVIEW_REWARD_CENTS) + " free!",
            TextStyle{.fontSize = 38, .wrap = TextWrap::Wrap}, kCream);
    AddLobbyButton(frame, "ReviewButtonGo", {.position = {-190.0F, -160.0F}, .size = {320.0F, 100.0F}}, "RATE NOW",
                   GreenTile("lobby-close", 320, 100), [&lobby] { lobby.ReviewButtonGo(); }, 36);
    AddLobbyButton(frame, "ReviewButtonExit", {.position = {190.0F, -160.0F}, .size = {320.0F, 100.0F}}, "LATER",
                   BrassTile("lobby-later", 320, 100), [&lobby] { lobby.ReviewButtonExit(); }, 36);
}

void BuildWebNotice(GameObject& root, LobbyMgr& lobby) {
    GameObject& dim = AddDimmer(root, "m_WebNoticePanel", kNoticeDepth, 200);
    AddPanel(dim, "Frame", {.position = {0.0F, 40.0F}, .size = {1260.0F, 760.0F}}, Frame());
    // Has no sprite yet, because the picture arrives only after the notice has been chosen. The
    // size is 16 to 9 and leaves a margin inside the 1260 by 760 frame.
    AddImage(dim, "m_ImageWebNotice", {.position = {0.0F, 60.0F}, .size = {1200.0F, 675.0F}});
    // "Okay" is the caption for notice kind 1. It also stays in place for a kind that
    // NoticeCaption does not know, since that function then returns nothing to write.
    Button& go = AddLobbyButton(dim, "WebNoticeGOButton", {.position = {0.0F, -400.0F}, .size = {360.0F, 110.0F}}, "Okay",
                                GreenTile("lobby-notice-go", 360, 110), [&lobby] { lobby.WebNoticeGOButton(); }, 44);
    // Gives the caption a name of its own so that it can be found for binding. This has to happen
    // before BindFields runs at the end of BuildLobbyScene.
    go.Caption()->Object().SetName("m_TextWebNoticeGo");
}

void BuildLoading(GameObject& root) {
    // The nearest depth of all the overlays, so it covers any panel that is open while the lobby
    // waits.
    AddBusyOverlay(root, {.depth = kLoadingDepth});
}

// ---- decorations -------------------------------------------------------------------------

void BuildDecorations(GameObject& root) {
    const auto decoration = [&root](std::string name, const Place& place, Sprite art) {
        Image& image = AddImage(root, std::move(name), place, std::move(art));
        // Needed because decorations lie over working parts of the lobby. The left pumpkin, for
        // example, covers x -950 to -790 and y -405 to -255 in front of the game list, and so a
        // corner of the lower left tile.
        image.Object().SetInputBlocking(InputBlocking::Pass);
        // Every decoration is built whatever the season and starts hidden, so changing the skin
        // only means switching objects on and off.
        image.Object().SetActive(false);
        return &image.Object();
    };
    // Fills the room at depth 5, which puts it in front of the background at 10 but behind the
    // panels and badges with nearer depths.
    decoration("m_ObjXmasBackground",
                                           {.size = {1920.0F, 1080.0F}, .depth = kDecorationDepth}, Snowfall());
    decoration("m_ObjParticleBat", {.position = {0.0F, 345.0F}, .size = {1600.0F, 120.0F},
                                                             .depth = kDecorationDepth},
                                        Bats());
    decoration("m_ImgHalloween1", {.position = {-870.0F, -330.0F}, .size = {160.0F, 150.0F},
                                                           .depth = -3.0F},
                                       Pumpkin());
    decoration("m_ImgHalloween2", {.position = {870.0F, -330.0F}, .size = {160.0F, 150.0F},
                                                           .depth = -3.0F},
                                       Pumpkin());
    // A text, so it cannot go through the image helper above and is hidden by hand below.
    Text& xmas = AddText(root, "m_ObjTopXmasTitle", {.position = {0.0F, 338.0F}, .size = {900.0F, 50.0F}, .depth = -2.0F},
                         "\u2744 MERRY CHRISTMAS \u2744",
                         TextStyle{.fontSize = 38, .weight = FontWeight::Bold, .outline = Color::Rgb255(20, 100, 40),
                                   .outlineWidth = 3},
                         Color::Rgb255(255, 235, 235));
    xmas.Object().SetActive(false);
}

} // namespace

// Builds the whole room in one pass, and the order matters. The lobby component comes first
// because the builders store sprites and marks in it and their click handlers keep a reference to
// it. The order of the overlays matters less, as their depths decide what covers what.
void BuildLobbyScene(Scene& scene) {
    GameObject& root = scene.Root();
    AddImage(root, "Background", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, Background());
    GameObject& managerObject = root.CreateChild(std::string(LobbyMgr::OBJECT_NAME));
    LobbyMgr& lobby = managerObject.AddComponent<LobbyMgr>();
    BuildDecorations(root);
    BuildTopBar(root, lobby);
    BuildGamePages(root, lobby);
    BuildBottomBar(root, lobby);
    BuildSettings(root, lobby);
    BuildWebView(root, lobby);
    BuildReviewOffer(root, lobby);
    BuildWebNotice(root, lobby);
    // The three free-bonus panels share one depth and so have no fixed order among themselves.
    // That works as long as one is open at a time, which fits BonusPanelOfSkin naming a single
    // panel for a skin.
    BuildFortuneWheelPanel(root, lobby, kBonusDepth);
    BuildGiftBoxPanel(root, lobby, kBonusDepth);
    BuildShootOutPanel(root, lobby, kBonusDepth);
    BuildMatchPanel(root, lobby, kBonusDepth - 1.0F);
    BuildLoading(root);
    // Has to stay last: it connects the lobby's fields to objects in the tree, so those objects
    // must exist and carry their final names. A builder added after this line would leave its
    // fields unbound.
    BindFields(root, lobby, LobbyMgr::Fields());
}

// Hands over the builder under the scene's name without running it, so no object is made here. It
// has to be called before the lobby is asked for by that name.
void RegisterLobbyScene() { SceneRegistry::Register(std::string(LobbyMgr::SCENE_NAME), BuildLobbyScene); }

} // namespace casino
