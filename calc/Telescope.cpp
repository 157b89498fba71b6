#include "Telescope.h"

#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "NumberText.h"

#include <algorithm>
#include <string>

namespace calc {
namespace {

// What the calculation puts into an input left without a digit, and whether a message says so
// first; nothing for a result.
struct EmptyDefault {
    std::string_view text;
    bool warn = false;
};

struct FieldDescription {
    Field field;
    std::string_view name;
    // The field's line in the copied results, and with its unit what a screen reader names its box.
    std::string_view caption;
    std::string_view initialText;
    EmptyDefault whenEmpty = {};
};

constexpr std::array<FieldDescription, kFieldCount> kFields = {{
    {Field::edDB, "edDB", "Диаметр линзы объектива", "7  ", {"70", true}},
    {Field::edDK, "edDK", "Диаметр линзы окуляра", "3  ", {"30", true}},
    {Field::edOSB, "edOSB", "Оптическая сила линзы объектива", "1  ", {"1", false}},
    {Field::edOSK, "edOSK", "Оптическая сила линзы окуляра", "20 ", {"20", false}},
    {Field::edFRB, "edFRB", "Фокусное расстояние объектива", ""},
    {Field::edFRK, "edFRK", "Фокусное расстояние окуляра", ""},
    {Field::edUT, "edUT", "Увеличение телескопа", ""},
    {Field::edPZV, "edPZV", "Предельная звездная величина", ""},
    {Field::edRST, "edRST", "Разрешающая способность телескопа", ""},
    {Field::edOO, "edOO", "Относительное отверстие", ""},
    {Field::edSS, "edSS", "Светосила", ""},
}};

constexpr bool InFieldOrder()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (static_cast<std::size_t>(kFields[i].field) != i)
            return false;
    return true;
}
static_assert(InFieldOrder(), "kFields is indexed by Field");

constexpr bool EveryInputHasADefault()
{
    for (Field input : kInputFields)
        if (kFields[static_cast<std::size_t>(input)].whenEmpty.text.empty())
            return false;
    return true;
}
static_assert(EveryInputHasADefault(), "an empty input always gets a default");

// The order in which empty inputs get their defaults: the silent ones first, then the two that
// show a message, each message before its own default.
constexpr std::array kFillOrder = {Field::edOSB, Field::edOSK, Field::edDB, Field::edDK};

const FieldDescription &Describe(Field field) { return kFields[static_cast<std::size_t>(field)]; }

// The largest optical power, in diopters, either way, that the calculation takes.
constexpr int kPowerLimitDiopters = 100;
constexpr Extended kPowerLimit = kPowerLimitDiopters;
// A lens of P diopters has the focal length 1/P metres, that is 100/P centimetres.
constexpr Extended kCentimetresPerMetre = 100;
// Resolving power in arcseconds is 140 over the objective diameter in millimetres.
constexpr Extended kResolutionArcsecondMillimetres = 140;
// Limiting magnitude m = 5 log10(M) + 2.1: five magnitudes for each tenfold magnification.
constexpr Extended kMagnitudePerDecade = 5;
// The constant of the limiting magnitude formula: the extended number nearest to 2.1.
constexpr Extended kMagnitudeOffset = FromFields(extended80::NearestToRatio(21, 10));

// Every read converts the field's current text afresh: nothing is cached between uses.
Extended V(const TelescopeForm &form, Field field) { return TextToNumber(form.FieldText(field)); }

std::string T15(Extended x) { return NumberToText(x, 15, 0); }
std::string T2(Extended x) { return NumberToText(x, 2, 4); }

bool IsEmpty(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

void FillEmpty(TelescopeForm &form, Field field)
{
    if (!IsEmpty(form.FieldText(field)))
        return;
    const EmptyDefault &fill = Describe(field).whenEmpty;
    if (fill.warn)
        form.ShowModalMessage(std::string(FieldName(field)) + " = \"\"!");
    form.SetFieldText(field, fill.text);
}

// One step of the calculation: its reads in the order it makes them, and the write that ends it,
// noted for the result's working. Each read is a statement of its own, so that the order of the
// reads is the order of the statements, never that of a compiler's choice among arguments.
class Step {
public:
    Step(TelescopeForm &form, std::string_view pattern) : form_(form), working_{pattern, {}}
    {
        working_.numbers.reserve(5); // the most a formula has
    }

    // V(field), the text noted as read.
    Extended Read(Field field)
    {
        const std::string text = form_.FieldText(field);
        working_.numbers.push_back(TrimText(text));
        return TextToNumber(text);
    }
    // V(TrimText(field)), the text noted as read.
    Extended ReadTrimmed(Field field)
    {
        std::string text = TrimText(form_.FieldText(field));
        const Extended value = TextToNumber(text);
        working_.numbers.push_back(std::move(text));
        return value;
    }
    // A constant of the formula, noted as its number text.
    Extended Constant(Extended value)
    {
        working_.numbers.push_back(T15(value));
        return value;
    }
    // Ends the step: writes the result, then hands its working over.
    void Write(Field result, std::string text)
    {
        form_.SetFieldText(result, text);
        working_.numbers.push_back(std::move(text));
        form_.RecordWorking(result, std::move(working_));
    }

private:
    TelescopeForm &form_;
    Working working_;
};

// focal := T15(100 / V(power)) for a power within -100..100, the power being read once for each
// comparison and once more for the division. A power outside that range is an error: going on with
// whatever the focal length field held from an earlier run would report a wrong result as success.
void FocalLength(TelescopeForm &form, Field power, Field focal)
{
    if (!(V(form, power) >= -kPowerLimit && V(form, power) <= kPowerLimit))
        Raise<ERangeError>(std::string(FieldName(power)) + " = " + TrimText(form.FieldText(power)) +
                           " is outside the range from " + std::to_string(-kPowerLimitDiopters) + " to " +
                           std::to_string(kPowerLimitDiopters) + " diopters");
    Step step(form, "F = %1 / %2 = %3");
    const Extended numerator = step.Constant(kCentimetresPerMetre);
    const Extended diopters = step.Read(power);
    step.Write(focal, T15(Div(numerator, diopters)));
}

} // namespace

std::string_view FieldName(Field field) { return Describe(field).name; }

std::string_view FieldCaption(Field field) { return Describe(field).caption; }

// std::find rather than std::ranges::find, which the web build's standard library lacks.
bool IsInputField(Field field) { return std::find(kInputFields.begin(), kInputFields.end(), field) != kInputFields.end(); }

std::string_view InitialText(Field field) { return Describe(field).initialText; }

void Button1Click(TelescopeForm &form)
{
    using enum Field;

    for (Field input : kFillOrder)
        FillEmpty(form, input);

    FocalLength(form, edOSB, edFRB);
    FocalLength(form, edOSK, edFRK);

    {
        // The focal lengths come back from their fields' texts, rounded to 15 digits.
        Step step(form, "M = %1 / %2 = %3");
        const Extended objectiveFocal = step.Read(edFRB);
        const Extended eyepieceFocal = step.Read(edFRK);
        step.Write(edUT, T15(Div(objectiveFocal, eyepieceFocal)));
    }
    {
        Step step(form, "m = %1 · lg %2 + %3 = %4");
        const Extended factor = step.Constant(kMagnitudePerDecade);
        const Extended magnification = step.Read(edUT);
        const Extended offset = step.Constant(kMagnitudeOffset);
        step.Write(edPZV, T2(Add(Mul(factor, Log10(magnification)), offset)));
    }
    {
        // 140 over the objective diameter in millimetres; the diameter text is read untrimmed.
        Step step(form, "r = %1 / (%2 · %3) = %4");
        const Extended numerator = step.Constant(kResolutionArcsecondMillimetres);
        const Extended diameter = step.Read(edDB);
        const Extended millimetres = step.Constant(kMillimetresPerCentimetre);
        step.Write(edRST, T15(Div(numerator, Mul(diameter, millimetres))));
    }
    {
        Step step(form, "D / F = %1 / %2 = %3");
        const Extended diameter = step.ReadTrimmed(edDB);
        const Extended focal = step.Read(edFRB);
        step.Write(edOO, T15(Div(diameter, focal)));
    }
    {
        // ((d / f) * d) / f, the four operands read in this order, no rounding to text in between.
        Step step(form, "(D / F)² = %1 / %2 · %3 / %4 = %5");
        const Extended d1 = step.ReadTrimmed(edDB);
        const Extended f1 = step.Read(edFRB);
        const Extended ratio = Div(d1, f1);
        const Extended d2 = step.ReadTrimmed(edDB);
        const Extended f2 = step.Read(edFRB);
        step.Write(edSS, T15(Div(Mul(ratio, d2), f2)));
    }
}

} // namespace calc
