// What a telescope can usefully do at the magnification the calculation found: the exit pupil, and
// the range of magnifications between the one that fills the dark-adapted eye's pupil (7 mm) and
// the one beyond which the objective resolves no finer detail (twice its diameter in millimetres).
// Worked out beside the calculation, from the texts the window shows, in the same arithmetic and
// number text as the results.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calc {

// The eye's pupil when dark-adapted, in millimetres: an exit pupil wider than this loses light.
inline constexpr int kEyePupilMillimetres = 7;
// The highest useful magnification for each millimetre of the objective's diameter.
inline constexpr int kHighestMagnificationPerMillimetre = 2;

struct UsefulMagnification {
    enum class Verdict { within, above, below };

    // Every text is written as a result is (15 significant digits, the current decimal separator).
    std::string diameterMillimetres; // the objective diameter, cm x 10
    std::string magnification;       // as read, trimmed
    std::string exitPupil;           // diameterMillimetres / magnification, mm
    std::string lowest;              // diameterMillimetres / 7
    std::string highest;             // 2 x diameterMillimetres
    // Where the magnification lies, compared with the limits as their texts show them, so that a
    // magnification whose text equals a limit's is within: what the user reads is what was decided.
    Verdict verdict = Verdict::within;
};

// From the objective diameter's field text (cm) and the magnification's text:
//   "7  ", "20"  -> 70 mm, exit pupil 3.5, useful 10 to 140, within
//   "7  ", "10"  -> exit pupil 7, within (exactly at the lowest)
//   "5  ", "100" -> useful 7.14285714285714 to 100, within (exactly at the highest)
//   "4  ", "100" -> above;  "7  ", "9.5" -> below
// Nothing when either text is not a number above zero (an empty or unreadable field, a diameter of
// 0): there is no telescope to speak of then, and this never raises an error of its own.
std::optional<UsefulMagnification> FindUsefulMagnification(std::string_view diameterText,
                                                           std::string_view magnificationText);

} // namespace calc
