/*
 * Builds the Russian UTF-8 texts shown or copied for a calculation from patterns, captions and
 * numbers that are already worked out; no arithmetic on the results happens here. Numbers held as
 * field texts go through Utf8FromFieldText before they meet the UTF-8 wording. Fill then sets them
 * into the patterns for WorkingLine and UsefulMagnificationLines, while CopiedResultsText joins
 * its tab-separated rows with Line. VerdictSentence serves both of these outputs, so they word the
 * verdict alike. The functions share no changing state and need no order of calls.
 */
#include "ResultsWording.h"

namespace calc {
namespace {

using Verdict = UsefulMagnification::Verdict;

constexpr std::string_view kMillimetres = "мм";

// The sentence for a magnification outside the useful range; none inside it.
std::string_view VerdictSentence(Verdict verdict)
{
    switch (verdict) {
    case Verdict::above:
        return "Увеличение выше полезного: изображение тусклое и размытое, "
               "объектив не разрешает таких мелких деталей.";
    case Verdict::below:
        return "Увеличение ниже полезного: выходной зрачок шире зрачка глаза, "
               "и часть света теряется.";
    case Verdict::within:
        break;
    }
    // Empty means there is nothing to say; callers test for it, or they would add a blank line.
    return {};
}

// Puts each argument in place of its %1, %2, ... of the pattern, in one pass, so that a number put
// in is never read as a place holder and %1 never takes the beginning of a %10.
std::string Fill(std::string_view pattern, const std::vector<std::string> &arguments)
{
    std::string line;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t number = 0, end = i + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            number = number * 10 + static_cast<std::size_t>(pattern[end++] - '0');
        // Anything else stays literal: a bare %, %0, or %12 with two arguments, whose digits are
        // then copied one by one.
        if (pattern[i] == '%' && end > i + 1 && number >= 1 && number <= arguments.size()) {
            line += arguments[number - 1];
            // The loop's own ++i then lands just past the digits: for %1 at index 0, end is 2 and
            // i goes 1, then 2.
            i = end - 1;
        } else {
            line += pattern[i];
        }
    }
    return line;
}

std::string Line(const CopiedRow &row)
{
    std::string line = row.caption + '\t' + row.text;
    if (!row.unit.empty())
        line += '\t' + row.unit;
    return line + '\n';
}

} // namespace

std::string Utf8FromFieldText(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (char c : text) {
        // Where char is signed, 0xB7 would be negative, pass the test below and go out as a lone
        // byte, which is not valid UTF-8.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            utf8 += c;
        } else {
            // The byte's value is taken as the code point, U+0080 to U+00FF, which needs two
            // bytes: 0xB7 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x37 = 0xB7.
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string WorkingLine(const Working &working, std::string_view unit)
{
    std::vector<std::string> numbers;
    numbers.reserve(working.numbers.size());
    // Only the numbers are converted: the pattern goes into the line as it is, and converting the
    // finished line would encode its non-ASCII characters twice.
    for (const std::string &number : working.numbers)
        numbers.push_back(Utf8FromFieldText(number));
    std::string line = Fill(working.pattern, numbers);
    if (!unit.empty())
        (line += ' ') += unit;
    return line;
}

bool WorkingEndsWithUnit(Field result)
{
    switch (result) {
    case Field::edFRB:
    case Field::edFRK:
    case Field::edRST:
        return true;
    // Any field not listed above, inputs included, gets no unit.
    default:
        return false;
    }
}

std::vector<std::string> UsefulMagnificationLines(const UsefulMagnification &useful)
{
    // The objective's diameter as text, not the unit, which is kMillimetres; it is used in both
    // lines below.
    const std::string millimetres = Utf8FromFieldText(useful.diameterMillimetres);
    std::vector<std::string> lines{
        Fill("Выходной зрачок: %1 / %2 = %3 %4",
             {millimetres, Utf8FromFieldText(useful.magnification), Utf8FromFieldText(useful.exitPupil),
              std::string(kMillimetres)}),
        Fill("Полезные увеличения: от %1 / %2 = %3 до %4 · %5 = %6",
             {millimetres, std::to_string(kEyePupilMillimetres), Utf8FromFieldText(useful.lowest),
              std::to_string(kHighestMagnificationPerMillimetre), millimetres, Utf8FromFieldText(useful.highest)}),
    };
    if (const std::string_view sentence = VerdictSentence(useful.verdict); !sentence.empty())
        lines.emplace_back(sentence);
    return lines;
}

std::string CopiedResultsText(std::string_view title, const std::vector<CopiedRow> &rows,
                              const std::optional<UsefulMagnification> &useful,
                              const std::optional<TelescopeQuantities> &quantities,
                              std::string_view magnificationUnit)
{
    std::string text = std::string(title) + '\n';
    // Rows are joined unconverted, so their texts must already be UTF-8, unlike those in useful
    // and quantities.
    for (const CopiedRow &row : rows)
        text += Line(row);
    // useful is tested here and again below because the rows from quantities stand between the
    // exit pupil and the range.
    if (useful)
        text += Line({"Выходной зрачок", Utf8FromFieldText(useful->exitPupil), std::string(kMillimetres)});
    if (quantities) {
        text += Line({"Длина телескопа", Utf8FromFieldText(quantities->length.text), "см"});
        text += Line({"Удаление выходного зрачка", Utf8FromFieldText(quantities->exitPupilDistance.text),
                      std::string(kMillimetres)});
        if (quantities->field)
            text += Line({"Поле зрения", Utf8FromFieldText(quantities->field->degrees.text), "°"});
    }
    if (useful) {
        const std::string unit(magnificationUnit);
        text += Line({"Наименьшее полезное увеличение", Utf8FromFieldText(useful->lowest), unit});
        text += Line({"Наибольшее полезное увеличение", Utf8FromFieldText(useful->highest), unit});
        // The sentence has no caption or unit, so it bypasses Line and adds its own line end.
        if (const std::string_view sentence = VerdictSentence(useful->verdict); !sentence.empty())
            (text += sentence) += '\n';
    }
    return text;
}

std::string ResultWithUnit(std::string_view text, std::string_view unit)
{
    // Copied byte for byte: a field text with bytes above 0x7F has to be converted before the
    // call.
    std::string line(text);
    if (!unit.empty())
        (line += ' ') += unit;
    return line;
}

std::string FieldAccessibleName(Field field, std::string_view unit)
{
    std::string name(FieldCaption(field));
    if (!unit.empty())
        (name += ", ") += unit;
    return name;
}

} // namespace calc
