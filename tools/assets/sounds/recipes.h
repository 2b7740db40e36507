#pragma once

#include <string_view>

#include "synth.h"

namespace casino::sounds {

// The clip for a name. Every name of the game's list has its own recipe; a name
// without one gets a soft chime of its own pitch, so nothing is ever silent.
Clip MakeClip(std::string_view name, Random& random);

// How loud a finished clip peaks (music sits below the effects).
double PeakFor(std::string_view name);

} // namespace casino::sounds
