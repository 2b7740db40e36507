#pragma once

#include "platform/engine/component.h"
#include "platform/engine/layout.h"

namespace casino {

class GameObject;

// The small "OFFLINE" mark beside a balance. It shows while the game server cannot be
// reached (the last request failed), so that a player who keeps playing knows the
// balance is kept on the device and sent once the server answers again.
class OfflineMark : public Component {
public:
    static constexpr const char* OBJECT_NAME = "m_OfflineMark";
    static constexpr const char* TEXT = "OFFLINE";

    void Start() override;
    void Update(float deltaSeconds) override;

private:
    void Refresh();

    GameObject* m_mark = nullptr;
    bool m_shown = false;
};

// Adds the mark at `place` under `parent`: a holder that watches the connection and the
// text "m_OfflineMark" that it shows and hides.
OfflineMark& AddOfflineMark(GameObject& parent, const Place& place, int fontSize = 26);

} // namespace casino
