/*
 * Recognises a tablet by "iPad" in its model name and fits a panel to it, working from the panel's
 * present scale and position, so that repeated calls add up.
 */
#include "poker/table/tablet_fit.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/services/platform.h"

namespace casino {

bool IsTabletModel() { return Platform::Instance().Device().ModelName().find("iPad") != std::string::npos; }

void NarrowForTablet(GameObject& object, float shift) {
    constexpr float kTabletWidthScale = 0.75F;
    const Vec3 scale = object.LocalScale();
    object.SetLocalScale({scale.x * kTabletWidthScale, scale.y, scale.z});
    Vec3 position = object.LocalPosition();
    position.x += shift;
    object.SetLocalPosition(position);
}

} // namespace casino
