#pragma once

// The card match: ten face-down cards hide five pictures twice; a matched pair leaves
// the table, a mismatch costs $20.00 of the $200.00 prize (never below $20.00). It has
// its own tile on the lobby's free-games page and shares the free bonus. The pictures
// come from the server; when one cannot be had in time, the program draws its own.

#include <array>
#include <cstdint>

#include "lobby/bonus_game.h"
#include "lobby/bonus_rules.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/sprite.h"
#include "platform/engine/task.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Text;

class MatchMiniGame : public BonusGame {
public:
    static constexpr int CARD_COUNT = bonus_rules::MATCH_CARD_COUNT;

    GameObject* m_MatchMiniGame = nullptr;
    std::array<Button*, CARD_COUNT> m_MatchCard{};
    Button* Match_BtnStart = nullptr;
    Button* Match_BtnExit = nullptr;
    GameObject* Match_ImgResult = nullptr;
    Text* Match_TextResult = nullptr;
    Text* Match_TextLeftTime = nullptr;
    Text* Match_TextGetCash = nullptr;

    bonus_rules::MatchBoard m_MatchCardIndex{};
    Sprite m_MatchQuestion;
    std::array<Sprite, bonus_rules::MATCH_PICTURE_COUNT> m_MatchSprite{};
    bool m_MatchTouchFirstCard = false;
    bool m_MatchTouchSecondCard = false;
    int m_MatchFirstCardIndex = -1;
    int m_MatchSecondCardIndex = -1;
    int m_MatchTouchIndex_1 = -1;
    int m_MatchTouchIndex_2 = -1;
    std::int64_t m_MatchGetCash = bonus_rules::MATCH_FIRST_PRIZE;
    int m_mismatches = 0;

    static const BoundFields<MatchMiniGame>& Fields();

    // Fetches the five pictures under the lobby's busy overlay, then opens the panel.
    void Open() override;
    void Close() override;
    GameObject& Panel() const override { return *m_MatchMiniGame; }

    void Match_Init();
    void Match_MiniGameStart();
    void Match_MiniGameExit() { Close(); }
    void Match_CardOpen(int cardIndex);
    bool IsPlaying() const { return m_playing; }
    // Whether the pictures shown are the program's own.
    bool UsesDrawnPictures() const { return m_drawnPictures; }

private:
    Task FetchPictures();
    void PicturesReady(bool downloaded);
    Task StartSequence();
    Task TurnSequence(int cardIndex);
    Task RemovePair(int first, int second);
    Task TurnBack(int first, int second);
    void SetCardsClickable(bool clickable, int except = -1);
    void ShowPrize();
    void Win();

    std::array<bool, CARD_COUNT> m_clickable{};
    bool m_playing = false;
    bool m_drawnPictures = false;
    bool m_fetching = false;
    TaskId m_fetch{};
    std::array<Sprite, bonus_rules::MATCH_PICTURE_COUNT> m_downloaded{};
};

void BuildMatchPanel(GameObject& root, LobbyMgr& lobby, float depth);

} // namespace casino
