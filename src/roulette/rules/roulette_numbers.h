#pragma once

// The numbers of the American table and the wheel that carries them. A number is 0 to 36
// as itself and 00 as -1.

#include <array>
#include <string>

namespace casino::roulette {

inline constexpr int DOUBLE_ZERO = -1;
inline constexpr int POCKET_COUNT = 38;

// The pockets around the wheel, in the direction of increasing angle on the rotor.
inline constexpr std::array<int, POCKET_COUNT> WHEEL_NUMBERS{
    14, 2, 0, 28, 9, 26, 30, 11, 7, 20, 32, 17, 5, 22, 34, 15, 3, 24, 36,
    13, 1, -1, 27, 10, 25, 29, 12, 8, 19, 31, 18, 6, 21, 33, 16, 4, 23, 35};

enum class NumberColour { Green, Red, Black };

bool IsValidNumber(int number);
NumberColour ColourOf(int number);

// "00" for the double zero, the decimal number otherwise.
std::string NumberText(int number);

// The name of the layout's highlight object of a number: "high00", "high17".
std::string HighlightName(int number);

// A dense index 0 to 37 for per-number tables: 0 to 36 as themselves and 00 as 37.
int NumberSlot(int number);
int NumberOfSlot(int slot);

// The angle in degrees, in the rotor's own frame, of the middle of pocket `pocket`
// (0 to 37). The detectors sit 0.4 of a pocket behind the pocket's nominal place.
double PocketAngleDegrees(int pocket);

// The pocket whose sector holds the angle `degrees` of the rotor's own frame (any real
// value; whole turns are ignored).
int PocketAtAngle(double degrees);

} // namespace casino::roulette
