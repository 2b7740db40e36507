/*
 * Turns the character's travel and motion into what is drawn; pos is the shared value from which
 * Scroll places its layer.
 */
#include "jump/runner_parts.h"

#include "jump/game_manager.h"
#include "jump/jump_rules.h"
#include "platform/engine/game_object.h"

namespace casino::jump {

void Player::UpdateMovement(float deltaSeconds) {
    // Speed changes first, so a turn already affects this frame's travel.
    speed = RunnerSpeed(speed, direction);
    pos += speed * deltaSeconds;
}

void Player::Tilt(float height, float verticalSpeed) {
    m_sprite.SetLocalRotation({0.0F, 0.0F, RunnerTilt(height, verticalSpeed)});
}

void Scroll::Update(float) {
    const Vec3 at = Object().LocalPosition();
    Object().SetLocalPosition({ScrollX(m_player.pos, speed) * GameManager::UNIT, at.y, at.z});
}

} // namespace casino::jump
