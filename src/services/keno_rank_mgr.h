#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/bound_fields.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "services/rank_rows.h"
#include "state/overlay_host.h"
#include "state/scene_names.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Scene;
class ScrollList;
class Text;

// One row of the ranking: rank, name, balance and date over three coloured backgrounds,
// with a gold frame on the player's own row.
class LeaderBoardElement : public Component {
public:
    static constexpr std::string_view TEMPLATE_NAME = "LeaderBoardElement";
    static constexpr float WIDTH = 1400.0F;
    static constexpr float HEIGHT = 64.0F;

    // The row's objects, bound from Fields() when the row is made.
    Text* m_Rank = nullptr;
    Text* m_Name = nullptr;
    Text* m_Score = nullptr;
    Text* m_Date = nullptr;
    Image* m_NameBack = nullptr;
    Image* m_ScoreBack = nullptr;
    Image* m_DateBack = nullptr;
    Image* m_Highlight = nullptr;

    static const BoundFields<LeaderBoardElement>& Fields();
    void SetupRank(const RankRowView& row);
};

// The ranking: the server's 500 richest players, an overlay over the lobby. The lobby
// opens it once the ranking reply is in the store; the store's opener then calls
// SetRank, and the exit button removes every row and the scene.
class KenoRankMgr : public Component, public RankReceiver {
public:
    static constexpr std::string_view SCENE_NAME = scene_names::RANK;
    static constexpr std::string_view MANAGER_OBJECT_NAME = "KenoRankMgr";
    static constexpr float ROW_SPACING = 6.0F;

    // The rows SetRank made, in rank order (the player's "You" row last).
    static std::vector<ObjectHandle> LBgameObjList;

    // The scene's objects, bound from Fields() once the scene is built.
    GameObject* m_FB_FriendsPanel = nullptr;
    ScrollList* m_LeaderboardScrollRect = nullptr;
    GameObject* m_LeaderboardPanel = nullptr;
    Button* m_ExitButton = nullptr;

    static const BoundFields<KenoRankMgr>& Fields();
    void Start() override;
    // Escape closes the ranking as its exit button does.
    void OnBackKey() override;
    // Builds one row per entry of the latest ranking reply, marks the player's own and
    // adds the "You" row when the player is not among them; then shows the top.
    void SetRank() override;
    void ClickExitButton();

private:
    void DestroyRows();
};

// Registers "KenoRankScene" with its builder and the row template.
void RegisterKenoRankScene();
void BuildKenoRankScene(Scene& scene);

} // namespace casino
