/*
 * Converts number codes to colours, texts and table slots, and converts between pocket indexes and
 * rotor angles.
 */
#include "roulette/rules/roulette_numbers.h"

#include <algorithm>
#include <cmath>

namespace casino::roulette {

namespace {

constexpr std::array<int, 18> kRedNumbers{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
constexpr double kPocketDegrees = 360.0 / POCKET_COUNT;
constexpr double kDetectorOffset = 0.4;

} // namespace

bool IsValidNumber(const int number) {
    return number >= DOUBLE_ZERO && number <= 36;
}

NumberColour ColourOf(const int number) {
    if (number <= 0) {
        return NumberColour::Green;
    }
    return std::find(kRedNumbers.begin(), kRedNumbers.end(), number) != kRedNumbers.end() ? NumberColour::Red
                                                                                          : NumberColour::Black;
}

std::string NumberText(const int number) {
    return number == DOUBLE_ZERO ? std::string("00") : std::to_string(number);
}

std::string HighlightName(const int number) {
    return "high" + NumberText(number);
}

int NumberSlot(const int number) {
    return number == DOUBLE_ZERO ? 37 : number;
}

int NumberOfSlot(const int slot) {
    return slot == 37 ? DOUBLE_ZERO : slot;
}

double PocketAngleDegrees(const int pocket) {
    return (pocket - kDetectorOffset) * kPocketDegrees;
}

// Reverses PocketAngleDegrees: pocket 0 lies at -0.4 of a pocket, and adding the offset back gives
// position 0.
int PocketAtAngle(const double degrees) {
    const double position = degrees / kPocketDegrees + kDetectorOffset;
    // Floor after adding 0.5 rounds to the nearest pocket below zero too, where a plain cast would
    // cut towards zero.
    const auto nearest = static_cast<long long>(std::floor(position + 0.5));
    // In C++ the remainder of a negative value is not positive, so a full turn is added before the
    // second remainder: -1 becomes 37, and 38 becomes 0.
    const long long wrapped = ((nearest % POCKET_COUNT) + POCKET_COUNT) % POCKET_COUNT;
    return static_cast<int>(wrapped);
}

} // namespace casino::roulette
