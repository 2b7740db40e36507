// The ranking overlay scene. Sections:
//   LeaderBoardElement  one row
//   KenoRankMgr         the rows from the store, exit
//   layout              the row template and the scene's objects

#include "services/keno_rank_mgr.h"

#include <span>
#include <string>

#include "platform/engine/ui.h"
#include "services/bank_art.h"
#include "services/scene_loading.h"
#include "state/common_mgr.h"
#include "state/js_audio_manager.h"

namespace casino {

namespace {

// Draws the ranking overlay and fills it from the player store. Registration ties a row template
// and a scene builder to their names; the builder lays out a hidden panel and a manager object.
// SetRank then turns the store's entries into row views, instantiates one template row for each
// and reveals the panel. The handles of the live rows sit in a static list, which outlasts any one
// scene, so refilling and exiting both empty it. Exit, by button or back key, ends by unloading
// the overlay's own scene.
constexpr Color kGold = Color::Rgb255(246, 204, 82);
constexpr Color kCream = Color::Rgb255(250, 244, 226);
constexpr Color kPanelTop = Color::Rgb255(34, 28, 58);
constexpr Color kPanelBottom = Color::Rgb255(14, 12, 28);

Color ColourOf(RankColour colour) { return Color::Rgb255(colour.m_red, colour.m_green, colour.m_blue); }

// A white rounded band at its own pixel size, tinted by each row with its rank's colour.
Sprite RowBack(int width) {
    // The width is part of the sprite's name because the three bands differ only in width; the
    // painter reads its size back from the canvas.
    return MakeSprite("rank-row-back-" + std::to_string(width), width, static_cast<int>(LeaderBoardElement::HEIGHT),
                      [](Canvas& canvas) {
                          canvas.FillRoundedRectGradient(0, 0, static_cast<float>(canvas.Width()),
                                                         static_cast<float>(canvas.Height()), 14, Color::White(),
                                                         Color::Rgb255(170, 170, 170));
                      });
}

// Eight pixels taller than a row, so the frame stands 4 beyond the bands above and below.
Sprite HighlightFrame() {
    static const Sprite sprite =
        MakeSprite("rank-row-highlight", static_cast<int>(LeaderBoardElement::WIDTH),
                   static_cast<int>(LeaderBoardElement::HEIGHT) + 8, [](Canvas& canvas) {
                       canvas.StrokeRoundedRect(2, 2, static_cast<float>(canvas.Width()) - 4,
                                                static_cast<float>(canvas.Height()) - 4, 16, 4, kGold);
                   });
    return sprite;
}

// The heading band runs from y 24 to 134 in canvas pixels, centre 79. The scene builder's header
// at y 426 matches it: half the panel height, 505, minus 426 is 79.
Sprite PanelArt(int width, int height) {
    return MakeSprite("rank-panel", width, height, [](Canvas& canvas) {
        const auto w = static_cast<float>(canvas.Width());
        const auto h = static_cast<float>(canvas.Height());
        canvas.FillRoundedRectGradient(0, 0, w, h, 40, kPanelTop, kPanelBottom);
        canvas.StrokeRoundedRect(6, 6, w - 12, h - 12, 36, 6, Color::Rgb255(168, 116, 24));
        canvas.StrokeRoundedRect(16, 16, w - 32, h - 32, 28, 2, kGold.WithAlpha(0.6F));
        canvas.FillRoundedRect(60, 24, w - 120, 110, 24, Color::Rgb255(64, 32, 64));
    });
}

// Template builder for one row, run for a fresh object. Texts start empty and bands white;
// SetupRank supplies both. Bands are placed by their centres: name spans -550 to 50, score 60 to
// 420, date 430 to 700, leaving gaps of 10. Changing a width means moving its neighbours and the
// column headers too.
void FillRow(GameObject& row) {
    using E = LeaderBoardElement;
    // Made once: every row shares the three bands.
    static const Sprite nameBack = RowBack(600);
    static const Sprite scoreBack = RowBack(360);
    static const Sprite dateBack = RowBack(270);
    row.SetSize({E::WIDTH, E::HEIGHT});
    const TextStyle bold{.fontSize = 34, .weight = FontWeight::Bold, .fit = TextFit::Shrink};

    // Starts inactive, since SetupRank shows it only on the player's own row.
    AddImage(row, "Image Highlight", {.size = {E::WIDTH, E::HEIGHT + 8.0F}, .depth = -1.0F, .active = Activity::Inactive},
             HighlightFrame());
    AddText(row, "Rank", {.position = {-630.0F, 0.0F}, .size = {130.0F, E::HEIGHT}}, "",
            {.fontSize = 36, .weight = FontWeight::Bold, .align = TextAlign::Right, .fit = TextFit::Shrink}, kGold);
    AddImage(row, "Image NameBack", {.position = {-250.0F, 0.0F}, .size = {600.0F, E::HEIGHT}, .depth = 1.0F}, nameBack);
    AddImage(row, "Image ScoreBack", {.position = {240.0F, 0.0F}, .size = {360.0F, E::HEIGHT}, .depth = 1.0F},
             scoreBack);
    AddImage(row, "Image DateBack", {.position = {565.0F, 0.0F}, .size = {270.0F, E::HEIGHT}, .depth = 1.0F}, dateBack);
    TextStyle name = bold;
    name.align = TextAlign::Left;
    AddText(row, "Name", {.position = {-250.0F, 0.0F}, .size = {560.0F, E::HEIGHT}}, "", name, kCream);
    TextStyle score = bold;
    score.align = TextAlign::Right;
    AddText(row, "Score", {.position = {240.0F, 0.0F}, .size = {320.0F, E::HEIGHT}}, "", score, kGold);
    AddText(row, "Date", {.position = {565.0F, 0.0F}, .size = {240.0F, E::HEIGHT}}, "",
            {.fontSize = 32, .fit = TextFit::Shrink}, kCream);
    // Binding comes last because it looks the children up by name, so they must all exist by now.
    BindFields(row, row.AddComponent<LeaderBoardElement>(), LeaderBoardElement::Fields());
}

} // namespace

// ---- LeaderBoardElement -----------------------------------------------------------------

const BoundFields<LeaderBoardElement>& LeaderBoardElement::Fields() {
    // These names must match the ones FillRow gives its children; a rename has to be made in both
    // places.
    static const BoundFields<LeaderBoardElement> fields{
        {"Rank", &LeaderBoardElement::m_Rank},
        {"Name", &LeaderBoardElement::m_Name},
        {"Score", &LeaderBoardElement::m_Score},
        {"Date", &LeaderBoardElement::m_Date},
        {"Image NameBack", &LeaderBoardElement::m_NameBack},
        {"Image ScoreBack", &LeaderBoardElement::m_ScoreBack},
        {"Image DateBack", &LeaderBoardElement::m_DateBack},
        {"Image Highlight", &LeaderBoardElement::m_Highlight},
    };
    return fields;
}

void LeaderBoardElement::SetupRank(const RankRowView& row) {
    m_Rank->SetText(row.m_rankText);
    m_Name->SetText(row.m_name);
    m_Score->SetText(row.m_score);
    m_Date->SetText(row.m_date);
    const Color colour = ColourOf(row.m_colour);
    // The bands are drawn from white to grey, so the tint gives the rank's colour with the shading
    // kept.
    for (Image* back : {m_NameBack, m_ScoreBack, m_DateBack}) {
        back->SetColor(colour);
    }
    // Both the frame and the name colour are set for either case, so filling a row again leaves
    // nothing of its previous entry.
    SetShown(m_Highlight, row.m_isPlayer);
    m_Name->SetColor(row.m_isPlayer ? kGold : kCream);
}

// ---- KenoRankMgr ------------------------------------------------------------------------

std::vector<ObjectHandle> KenoRankMgr::LBgameObjList;

void KenoRankMgr::Start() {
    // Two ranking presses whose replies both arrive would stack two rankings; the newest,
    // which SetRank fills, stays.
    UnloadOlderCopies(*this);
}

// Can be called repeatedly: old rows go first, and the panel is shown only after the new ones are
// filled and laid out.
void KenoRankMgr::SetRank() {
    DestroyRows();
    const CommonMgr& store = CommonMgr::Instance();
    const RankEntries entries{store.RankName, store.RankScore, store.RankDate, store.RankRowCount};
    // The player's name and current balance go in beside the stored entries, so the rows are built
    // from both.
    const std::vector<RankRowView> rows = BuildRankRows(entries, {store.USER_NAME, store.Cash()});
    LBgameObjList.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        GameObject* row = ObjectTemplates::Instantiate(LeaderBoardElement::TEMPLATE_NAME, *m_LeaderboardPanel,
                                                       "LBgameObjList[" + std::to_string(index) + "]");
        // A row that could not be made is skipped, so list positions can fall behind row numbers:
        // without row 2, row 3's handle sits at index 2.
        if (row == nullptr) {
            continue;
        }
        row->GetComponent<LeaderBoardElement>()->SetupRank(rows[index]);
        LBgameObjList.push_back(row->Handle());
    }
    // Layout has to follow the loop, once all rows are in the content; the offset is then reset so
    // a refill doesn't keep the earlier scroll position.
    m_LeaderboardScrollRect->Layout(ROW_SPACING);
    m_LeaderboardScrollRect->SetOffset(0.0F);
    SetShown(m_FB_FriendsPanel, true);
}

// Unloading comes last because it takes away the scene this manager lives in. The rows are dropped
// before it so that the static list is empty for the next opening.
void KenoRankMgr::ClickExitButton() {
    JSAudioManager::PlaySoundEffect("ButtonClick");
    SetShown(m_FB_FriendsPanel, false);
    DestroyRows();
    if (Scene* scene = Object().OwnerScene()) {
        Scenes().UnloadScene(*scene);
    }
}

void KenoRankMgr::OnBackKey() {
    // Claiming the key first means one press closes one overlay; if it is already taken, the
    // ranking stays open.
    if (GetEngine().TakeBackKey()) {
        ClickExitButton();
    }
}

// The list is static, so this removes the rows whichever copy of the manager made them. A handle
// whose object has already gone yields null and is passed over.
void KenoRankMgr::DestroyRows() {
    for (const ObjectHandle& handle : LBgameObjList) {
        if (GameObject* row = handle.Get()) {
            row->Destroy();
        }
    }
    LBgameObjList.clear();
}

// ---- layout -------------------------------------------------------------------------------

const BoundFields<KenoRankMgr>& KenoRankMgr::Fields() {
    static const BoundFields<KenoRankMgr> fields{
        {"FB_FriendsPanel", &KenoRankMgr::m_FB_FriendsPanel},
        {"LeaderboardScrollRect", &KenoRankMgr::m_LeaderboardScrollRect},
        {"LeaderboardPanel", &KenoRankMgr::m_LeaderboardPanel},
        {"m_ExitButton", &KenoRankMgr::m_ExitButton},
    };
    return fields;
}

void BuildKenoRankScene(Scene& scene) {
    GameObject& root = scene.Root();
    // Dims the lobby and takes every press meant for it.
    AddPanel(root, "Backdrop", {.size = {1920.0F, 1080.0F}, .depth = 10.0F}, {.fill = Color::Rgb255(0, 0, 0, 170)});

    constexpr Vec2 kPanelSize{1560.0F, 1010.0F};
    // Inactive until SetRank has filled the rows; until then only the backdrop shows.
    Image& panel = AddImage(root, "FB_FriendsPanel", {.size = kPanelSize, .active = Activity::Inactive},
                            PanelArt(static_cast<int>(kPanelSize.x), static_cast<int>(kPanelSize.y)));
    GameObject& body = panel.Object();
    AddText(body, "Rank Header", {.position = {0.0F, 426.0F}, .size = {1000.0F, 100.0F}}, "TOP 500 PLAYERS",
            bank_art::Heading(62), kGold);
    // The headers repeat the x positions, widths and alignments of FillRow's texts. The list is
    // centred at x 0 in the same panel, so equal numbers line up.
    const TextStyle column{.fontSize = 28, .weight = FontWeight::Bold};
    const Color columnColour = kCream.WithAlpha(0.7F);
    AddText(body, "Column Rank", {.position = {-630.0F, 340.0F}, .size = {130.0F, 40.0F}}, "RANK",
            {.fontSize = 28, .weight = FontWeight::Bold, .align = TextAlign::Right}, columnColour);
    AddText(body, "Column Name", {.position = {-250.0F, 340.0F}, .size = {560.0F, 40.0F}}, "NAME",
            {.fontSize = 28, .weight = FontWeight::Bold, .align = TextAlign::Left}, columnColour);
    AddText(body, "Column Score", {.position = {240.0F, 340.0F}, .size = {320.0F, 40.0F}}, "BALANCE",
            {.fontSize = 28, .weight = FontWeight::Bold, .align = TextAlign::Right}, columnColour);
    AddText(body, "Column Date", {.position = {565.0F, 340.0F}, .size = {240.0F, 40.0F}}, "DATE", column, columnColour);

    // Centred at -70 and 780 high, the list spans y 320 to -460, starting right where the headers
    // (340, height 40) end.
    ScrollList& list = AddScrollList(body, "LeaderboardScrollRect",
                                     {.position = {0.0F, -70.0F}, .size = {LeaderBoardElement::WIDTH + 20.0F, 780.0F}});
    // The content object takes the name that Fields() binds to m_LeaderboardPanel, the parent of
    // the rows in SetRank.
    list.Content().SetName("LeaderboardPanel");

    Button& exit = AddButton(body, "m_ExitButton", {.position = {710.0F, 440.0F}, .size = bank_art::kExitButtonSize},
                             {.sprite = bank_art::ExitButton()});

    // The manager hangs from the root, not the panel, so hiding the panel leaves its object
    // active.
    GameObject& managerObject = Spawn(root, std::string(KenoRankMgr::MANAGER_OBJECT_NAME), {});
    BindFields(root, managerObject.AddComponent<KenoRankMgr>(), KenoRankMgr::Fields());

    // The handler holds a handle instead of a pointer, so a press after the manager has gone does
    // nothing.
    const ObjectHandle managerHandle = managerObject.Handle();
    exit.AddClickHandler([managerHandle](GameObject&) {
        if (GameObject* live = managerHandle.Get()) {
            live->GetComponent<KenoRankMgr>()->ClickExitButton();
        }
    });
}

// Must run before the ranking is opened: the scene is found by its name, and SetRank asks for rows
// by the template's.
void RegisterKenoRankScene() {
    ObjectTemplates::Register(std::string(LeaderBoardElement::TEMPLATE_NAME), FillRow);
    SceneRegistry::Register(std::string(KenoRankMgr::SCENE_NAME), BuildKenoRankScene);
}

} // namespace casino
