#include "TelescopeQuantities.h"

#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"

#include <utility>

namespace calc {
namespace {

constexpr Extended kPi = FromFields(extended80::kNearestToPi);
constexpr Extended kDegreesPerHalfTurn = 180;
constexpr Extended kArcminutesPerDegree = 60;
// The small-angle values hold no longer where an angle would pass a right angle.
constexpr Extended kLargestAngleDegrees = 90;

constexpr std::string_view kStopped = "Схемы нет: расчет остановился на ошибке, и не все результаты получены.";
constexpr std::string_view kNoObjectiveFocus =
    "Схемы нет: фокусное расстояние объектива не больше нуля, у такой системы нет фокуса между линзами.";
constexpr std::string_view kNoEyepieceFocus =
    "Схемы нет: фокусное расстояние окуляра не больше нуля, у такой системы нет фокуса между линзами.";
constexpr std::string_view kUnreadable = "Схемы нет: результаты расчета не удалось прочитать как числа.";
constexpr std::string_view kEyepieceZero = "Поля зрения нет: диаметр линзы окуляра равен нулю.";
constexpr std::string_view kEyepieceNotANumber = "Поля зрения нет: диаметр линзы окуляра не число.";
constexpr std::string_view kFieldTooWide =
    "Поля зрения нет: окуляр слишком широк для такой длины телескопа, угол поля вышел бы больше 90°, "
    "а формула малых углов для таких углов не годится.";
constexpr std::string_view kNoFullLight =
    "Поля без потери света нет: выходной зрачок не уже линзы окуляра.";
constexpr std::string_view kApparentTooWide =
    "Видимого поля нет: оно вышло бы больше 90°, а формула малых углов для таких углов не годится.";

std::string T15(Extended x) { return NumberToText(x, 15, 0); }
Extended V(std::string_view text) { return TextToNumber(TrimText(text)); }

// Radians to degrees, the way every angle here is written: x · 180 / π.
Extended Degrees(Extended radians) { return Div(Mul(radians, kDegreesPerHalfTurn), kPi); }

Quantity Make(std::string_view pattern, std::vector<std::string> numbers, Extended value)
{
    Quantity quantity{T15(value), {pattern, std::move(numbers)}};
    quantity.working.numbers.push_back(quantity.text);
    return quantity;
}

// The field of view from the eyepiece's diameter, or the sentence why there is none.
void FindField(TelescopeQuantities &quantities, const std::string &eyepieceText, const std::string &magnificationText,
               const std::optional<UsefulMagnification> &useful)
{
    Extended eyepiece;
    try {
        eyepiece = V(eyepieceText);
    } catch (const EConvertError &) {
        quantities.fieldSentence = kEyepieceNotANumber;
        return;
    }
    if (!(eyepiece > 0)) {
        quantities.fieldSentence = kEyepieceZero;
        return;
    }
    const std::string &lengthText = quantities.length.text;
    const Extended length = V(lengthText);
    const Extended degrees = Degrees(Div(eyepiece, length));
    FieldOfView field;
    field.degrees = Make("2ω = %1 / %2 · 180° / π = %3°", {eyepieceText, lengthText}, degrees);
    if (!(V(field.degrees.text) <= kLargestAngleDegrees)) {
        quantities.fieldSentence = kFieldTooWide;
        return;
    }
    const Extended shownDegrees = V(field.degrees.text);
    field.arcminutes = Make("2ω = %1° · 60 = %2′", {field.degrees.text}, Mul(shownDegrees, kArcminutesPerDegree));

    // The beam leaves the eyepiece d wide; the part of the field whose whole beam passes its rim is
    // D_k − d wide at the objective's distance.
    if (useful) {
        const Extended pupil = Div(V(useful->exitPupil), kMillimetresPerCentimetre);
        if (pupil < eyepiece)
            field.fullLight = Make("2ω₀ = (%1 см − %2 мм) / %3 см · 180° / π = %4°",
                                   {eyepieceText, useful->exitPupil, lengthText},
                                   Degrees(Div(Sub(eyepiece, pupil), length)));
    }
    if (!field.fullLight)
        field.sentences.emplace_back(kNoFullLight);

    const Extended apparent = Mul(V(magnificationText), shownDegrees);
    if (apparent <= kLargestAngleDegrees)
        field.apparent = Make("2ω′ = %1 · %2° = %3°", {magnificationText, field.degrees.text}, apparent);
    else
        field.sentences.emplace_back(kApparentTooWide);
    quantities.field = std::move(field);
}

} // namespace

QuantitiesOrSentence FindTelescopeQuantities(const std::array<std::string, kFieldCount> &texts, bool wroteAll,
                                             const std::optional<UsefulMagnification> &useful)
{
    const auto text = [&](Field field) -> const std::string & { return texts[static_cast<std::size_t>(field)]; };
    QuantitiesOrSentence found;
    if (!wroteAll) {
        found.sentence = kStopped;
        return found;
    }
    try {
        const Extended objective = V(text(Field::edFRB));
        const Extended eyepiece = V(text(Field::edFRK));
        if (!(objective > 0)) {
            found.sentence = kNoObjectiveFocus;
            return found;
        }
        if (!(eyepiece > 0)) {
            found.sentence = kNoEyepieceFocus;
            return found;
        }
        TelescopeQuantities quantities;
        quantities.length = Make("L = %1 + %2 = %3 см", {text(Field::edFRB), text(Field::edFRK)}, Add(objective, eyepiece));
        // The eyepiece images the objective, L before it, at e = F_k · L / (L − F_k) = F_k · L / F_b.
        quantities.exitPupilDistance =
            Make("e = %1 · %2 / %3 см = %4 мм", {text(Field::edFRK), quantities.length.text, text(Field::edFRB)},
                 Mul(Div(Mul(eyepiece, V(quantities.length.text)), objective), kMillimetresPerCentimetre));
        FindField(quantities, text(Field::edDK), text(Field::edUT), useful);
        found.quantities = std::move(quantities);
    } catch (const Exception &) {
        // Texts the window would not show after a run (an overflow from some far-off text): no
        // quantity rather than an error the user did not cause.
        found.quantities.reset();
        found.sentence = kUnreadable;
    }
    return found;
}

} // namespace calc
