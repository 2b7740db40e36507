#pragma once

// The jump runner's moving parts: the character, a pillar and a scrolling background
// layer. The scene's controller (GameManager) owns the physics and the run.

#include "platform/engine/component.h"
#include "platform/engine/physics_types.h"

namespace casino {
class GameObject;
}

namespace casino::jump {

class GameManager;

// The character: its travel drives the background; its body is the controller's.
class Player : public Component {
public:
    explicit Player(GameObject& sprite) : m_sprite(sprite) {}

    void OnRight() { direction = 1; }
    void OnLeft() { direction = -1; }
    void OnStop() {
        direction = 0;
        speed = 0.0F;
    }
    void AddSpeed(float delta) { speed += delta; }
    void SetSpeed(float value) { speed = value; }
    // One frame of travel.
    void UpdateMovement(float deltaSeconds);
    // The drawn tilt from the body's height and vertical speed (world units).
    void Tilt(float height, float verticalSpeed);

    float pos = 0.0F;
    float speed = 0.0F;
    int direction = 0;

private:
    GameObject& m_sprite;
};

// A pillar riding in from the right: counted once when it passes the character,
// removed once it leaves the screen.
class Pillar : public Component {
public:
    explicit Pillar(BodyHandle body) : m_body(body) {}
    BodyHandle Body() const { return m_body; }
    void SetOk() { ok = true; }

    float speed = 2.0F;
    bool ok = false;

private:
    BodyHandle m_body;
};

// A background layer repeating every 32 units, moved by the character's travel times
// its parallax factor.
class Scroll : public Component {
public:
    Scroll(float parallax, const Player& player) : speed(parallax), m_player(player) {}
    void Update(float deltaSeconds) override;

    float speed;

private:
    const Player& m_player;
};

} // namespace casino::jump
