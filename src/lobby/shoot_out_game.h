#pragma once

// The soccer shoot-out: the free bonus of the soccer season, on the lobby's panel
// "m_ObjSocMiniGame". Five balls on Box2D bodies, each kicked once with its force and
// torque; once all five have flown, a prize is drawn. Balls whose play did not go ahead
// (no network, the bonus not ready) are put back at once, so the player can try again.

#include <array>
#include <cstdint>

#include "lobby/bonus_game.h"
#include "lobby/bonus_rules.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/physics_types.h"
#include "platform/engine/task.h"

namespace casino {

class Button;
class GameObject;
class PhysicsWorld2D;
class ShootOutGame;
class Text;

// One ball: where it starts and the body it flies on.
class SocBall : public Component {
public:
    ShootOutGame* m_LobbyManager = nullptr;
    int m_nBallIndex = 0;
    bool m_socReady = false;
    bool m_kicked = false;
    BodyHandle rig;

    void SocBallButton(GameObject& obj);
};

class ShootOutGame : public BonusGame {
public:
    static constexpr int BALL_COUNT = bonus_rules::SHOOT_OUT_BALL_COUNT;
    static constexpr float BALL_RADIUS = 55.0F;

    GameObject* m_ObjSocMiniGame = nullptr;
    std::array<SocBall*, BALL_COUNT> m_SocBallObj{};
    Text* Soc_TextCurrentCash = nullptr;
    Text* Soc_TextLeftTime = nullptr;
    Text* Soc_TextInfoBottom = nullptr;
    Text* m_TextSocResult = nullptr;
    Button* m_SocExitButton = nullptr;
    PhysicsWorld2D* m_SocPitch = nullptr;

    int m_nSocMiniGame_Win = 0;
    std::array<bool, BALL_COUNT> m_nSocMiniGameSelectIndex{};

    static const BoundFields<ShootOutGame>& Fields();

    void Open() override;
    void Close() override;
    GameObject& Panel() const override { return *m_ObjSocMiniGame; }

    void Soc_MiniGameShow();
    void Soc_MiniGameSelect(int index);
    void Soc_MiniGameExit() { Close(); }
    void Init(int nBallIndex);
    // Kicks the ball of `ball` by the number in its object's name.
    void Kick(SocBall& ball, int ballNumber);
    void Update(float deltaSeconds) override;

private:
    Task Probe();
    Task DrawPrize();
    void ResetBalls();

    bool m_drawing = false;
};

void BuildShootOutPanel(GameObject& root, LobbyMgr& lobby, float depth);

} // namespace casino
