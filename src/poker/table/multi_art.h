#pragma once

// Art of the ten-hand table and the double-up panel that the cabinet's own set lacks.

#include "platform/engine/sprite.h"

namespace casino::multi_art {

// A round red badge with a gold rim, for the per-row hand counts and the lucky marks.
Sprite CountBadge(int size);
// The double-up panel's backdrop: deep purple with a gold frame.
Sprite DoubleUpBoard(int width, int height);

} // namespace casino::multi_art
