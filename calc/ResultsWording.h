// The words put around the results, the same in the window and on the web page: how each result was
// found (its formula with the numbers in), what the magnification means for the telescope, and the
// plain text that «Копировать результаты» copies. Every text here is UTF-8; the numbers come in as
// field texts (8-bit, one byte a character) and are put in character for character.
#pragma once

#include "Telescope.h"
#include "TelescopeQuantities.h"
#include "UsefulMagnification.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

// A field text (8-bit, one byte a character, as the window shows it) in UTF-8.
//   "0.0049" -> "0.0049",  "3\xB75" (a middle dot as the separator) -> "3·5"
std::string Utf8FromFieldText(std::string_view text);

// The working with its numbers put in, then the unit when one is given:
//   "F = %1 / %2 = %3", {"100", "1", "100"}, "см" -> "F = 100 / 1 = 100 см"
std::string WorkingLine(const Working &working, std::string_view unit);

// A result's text with its unit after a space: the first line of the result's hover text.
//   "100", "см" -> "100 см",  "0.07", "" -> "0.07"
std::string ResultWithUnit(std::string_view text, std::string_view unit);

// Whether a result's working ends with its unit: a length or an angle does; a count of times, a
// magnitude or a ratio would only repeat the formula's letter, or has none.
bool WorkingEndsWithUnit(Field result);

// What the magnification means, under its working: the exit pupil and the range of useful
// magnifications with the numbers they come from, then a sentence when it lies outside that range.
//   70 mm at 20 -> "Выходной зрачок: 70 / 20 = 3.5 мм",
//                  "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140"
std::vector<std::string> UsefulMagnificationLines(const UsefulMagnification &useful);

// One line of the copied text: caption, tab, text, and a tab and the unit when there is one.
struct CopiedRow {
    std::string caption;
    std::string text;
    std::string unit;
};

// The copied text: the title, each row, then the exit pupil, the telescope's length, the exit
// pupil's distance and the field of view (each that there is), the lowest and highest useful
// magnification (in magnificationUnit) and the sentence when the magnification lies outside them.
// Every line ends with "\n" (the clipboard of a system turns it into that system's line end).
//   Расчет параметров телескопа
//   Диаметр линзы объектива<TAB>7<TAB>см
//   ...
//   Светосила<TAB>0.0049
//   Выходной зрачок<TAB>3.5<TAB>мм
//   Длина телескопа<TAB>105<TAB>см
//   Удаление выходного зрачка<TAB>52.5<TAB>мм
//   Поле зрения<TAB>1.63702227...<TAB>°
//   Наименьшее полезное увеличение<TAB>10<TAB>раз
//   Наибольшее полезное увеличение<TAB>140<TAB>раз
std::string CopiedResultsText(std::string_view title, const std::vector<CopiedRow> &rows,
                              const std::optional<UsefulMagnification> &useful,
                              const std::optional<TelescopeQuantities> &quantities,
                              std::string_view magnificationUnit);

// What a screen reader names a field's box, in the window and on the page: its caption, then a
// comma and the unit shown beside it when there is one.
//   edDB, "см" -> "Диаметр линзы объектива, см",  edSS, "" -> "Светосила"
std::string FieldAccessibleName(Field field, std::string_view unit);

} // namespace calc
