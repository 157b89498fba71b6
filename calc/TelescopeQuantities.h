// What the shown results say about the telescope's build beyond the seven results: its length, where
// the eye goes, and the field of view that the eyepiece's diameter decides. Each is worked from the
// texts the window shows (the focal lengths, the magnification, the exit pupil and the eyepiece's
// diameter), in the calculation's arithmetic and number text, so that every number in a working is
// one the user sees. These are the paraxial (small-angle) values of a two-lens telescope whose
// eyepiece rim is its field stop.
#pragma once

#include "Telescope.h"
#include "UsefulMagnification.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace calc {

// A quantity as written (field text: 15 significant digits, the current decimal separator) and how
// it was found; the working's pattern carries its unit.
struct Quantity {
    std::string text;
    Working working;
};

// The field of view, in degrees: the true field at which half the beam still passes the eyepiece's
// rim, 2ω = D_k / L radians, the part of it seen without loss of light, (D_k − d) / L, and the
// apparent field in the eyepiece, M · 2ω.
struct FieldOfView {
    Quantity degrees;                  // 2ω, °
    Quantity arcminutes;               // 2ω · 60, ′
    std::optional<Quantity> fullLight; // none when the exit pupil is as wide as the eyepiece or wider
    std::optional<Quantity> apparent;  // none past 90°
    // Why fullLight or apparent is missing, one plain sentence each (UTF-8); empty when both are given.
    std::vector<std::string> sentences;
};

struct TelescopeQuantities {
    Quantity length;            // L = F_b + F_k, cm: objective to eyepiece
    Quantity exitPupilDistance; // e = F_k · L / F_b, in mm: eyepiece to exit pupil, where the eye goes
    std::optional<FieldOfView> field;
    // Why there is no field (the eyepiece's diameter is 0 or not a number, the angle would pass 90°):
    // one plain sentence, UTF-8; empty when there is a field.
    std::string fieldSentence;
};

// The quantities, or one plain sentence (UTF-8) why there are none.
struct QuantitiesOrSentence {
    std::optional<TelescopeQuantities> quantities;
    std::string sentence;
};

// From the field texts after a run (inputs as read, results as written) and what its magnification
// means. Quantities are made only for a run that wrote all seven results with both focal lengths
// positive, `wroteAll` saying whether it did. Never raises.
//   opening inputs ("7", "3", "1", "20"; 100, 5, 20 ...) -> L "105" cm, e "52.5" mm,
//                                                         2ω "1.63702227..." °, "98.22..." ′
//   edDK "0" or "1 3" -> L and e, no field, a sentence why
//   edFRB "-100"      -> nothing, a sentence: a focal length that is not positive
QuantitiesOrSentence FindTelescopeQuantities(const std::array<std::string, kFieldCount> &texts, bool wroteAll,
                                             const std::optional<UsefulMagnification> &useful);

} // namespace calc
