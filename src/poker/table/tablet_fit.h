#pragma once

// A tablet's screen is shorter for its width than the canvas the tables are laid out on,
// so the tables fit some of their parts to it when the device is one.

namespace casino {

class GameObject;

bool IsTabletModel();
// Narrows a side panel of the ten-hand table and moves it by `shift` towards the middle.
void NarrowForTablet(GameObject& object, float shift);

} // namespace casino
