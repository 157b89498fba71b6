#include "UsefulMagnification.h"

#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"
#include "Telescope.h"

namespace calc {
namespace {

// Written as the calculation writes its results.
std::string T15(Extended x) { return NumberToText(x, 15, 0); }

} // namespace

std::optional<UsefulMagnification> FindUsefulMagnification(std::string_view diameterText,
                                                           std::string_view magnificationText)
{
    UsefulMagnification useful;
    try {
        const Extended diameter = TextToNumber(TrimText(diameterText));
        useful.magnification = TrimText(magnificationText);
        const Extended magnification = TextToNumber(useful.magnification);
        if (!(diameter > 0 && magnification > 0))
            return std::nullopt;

        // Each figure below is worked from the text of the one before it, as the calculation reads
        // its own results back, so that every line shown holds for the numbers it shows.
        useful.diameterMillimetres = T15(Mul(diameter, kMillimetresPerCentimetre));
        const Extended millimetres = TextToNumber(useful.diameterMillimetres);
        useful.exitPupil = T15(Div(millimetres, magnification));
        useful.lowest = T15(Div(millimetres, kEyePupilMillimetres));
        useful.highest = T15(Mul(kHighestMagnificationPerMillimetre, millimetres));

        if (magnification < TextToNumber(useful.lowest))
            useful.verdict = UsefulMagnification::Verdict::below;
        else if (magnification > TextToNumber(useful.highest))
            useful.verdict = UsefulMagnification::Verdict::above;
    } catch (const Exception &) {
        // A text that is not a number, or one so large that the arithmetic overflows: nothing to
        // say. The arithmetic leaves no fault pending after an error.
        return std::nullopt;
    }
    return useful;
}

} // namespace calc
