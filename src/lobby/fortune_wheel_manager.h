#pragma once

// The fortune wheel: the free bonus of the plain and Halloween seasons, on the object
// "SpinMgr" inside the lobby's wheel panel "m_SpinPanel". Twelve sectors, one spin per
// free bonus; the prize is booked the moment the sector is drawn, so closing the panel,
// leaving the lobby or quitting during the four seconds of the turn loses nothing, and
// the panel cannot be closed while the wheel turns.

#include <cstdint>

#include "lobby/bonus_game.h"
#include "platform/engine/bound_fields.h"
#include "platform/engine/task.h"

namespace casino {

class Button;
class GameObject;
class Image;
class Text;

class FortuneWheelManager : public BonusGame {
public:
    Button* SpinGoButton = nullptr;
    GameObject* Circle = nullptr;
    Text* CurrentCoinsText = nullptr;
    Text* NextFreeTurnTimerText = nullptr;
    Button* m_SpinCloseButton = nullptr;
    Text* m_SpinResultText = nullptr;
    GameObject* m_SpinPanel = nullptr;
    Image* m_WheelFace = nullptr;
    Image* m_WheelPointer = nullptr;
    Image* m_WheelHub = nullptr;

    static const BoundFields<FortuneWheelManager>& Fields();

    void Open() override;
    void Close() override;
    GameObject& Panel() const override { return *m_SpinPanel; }

    void TurnWheelButtonClick();
    void ConnectInternetSuccess();
    void ConnectInternetFail();
    void UpdateCashOnSpinShow();
    void RewardCoins(std::int64_t awardCoins);
    bool IsSpinning() const { return _isStarted; }

    void Update(float deltaSeconds) override;
    void OnDestroy() override;

    // The wheel's money text: "1,234.56", no dollar sign.
    static std::string WheelMoneyText(std::int64_t cents);

private:
    void TurnWheel();
    void FinishSpin();
    Task Probe();
    Task UpdateCoinsAmount();

    bool _isStarted = false;
    float _finalAngle = 0.0F;
    float _startAngle = 0.0F;
    float _currentLerpRotationTime = 0.0F;
    std::int64_t _currentCoinsAmount = 0;
    std::int64_t _previousCoinsAmount = 0;
    std::int64_t m_prize = 0;
    bool m_probing = false;
};

// Builds the wheel panel "m_SpinPanel" under `root`, hidden, with its controller.
void BuildFortuneWheelPanel(GameObject& root, LobbyMgr& lobby, float depth);

} // namespace casino
