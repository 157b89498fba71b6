// The texts the window shows about its results, as QStrings: how each was found (the second line of
// a result box's tooltip), what the magnification means for the telescope, and the plain text that
// «Копировать результаты» puts on the clipboard. The wording is the core's (ResultsWording.h), the
// same on the web page.
#pragma once

#include "Telescope.h"
#include "TelescopeQuantities.h"
#include "UsefulMagnification.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace ui {

// A field text as the window shows it: 8-bit characters, shown as Latin-1.
QString FromFieldText(std::string_view text);

// The working with its numbers put in, then the unit when one is given:
//   "F = %1 / %2 = %3", {"100", "1", "100"}, "см" -> "F = 100 / 1 = 100 см"
QString WorkingLine(const calc::Working &working, const QString &unit);

// A result's text with its unit after a space, the first line of its tooltip: "100", "см" -> "100 см"
QString ResultWithUnit(const QString &text, const QString &unit);

// What the magnification means, for its tooltip: the exit pupil and the range of useful
// magnifications with the numbers they come from, then a sentence when it lies outside that range.
//   70 mm at 20 -> "Выходной зрачок: 70 / 20 = 3.5 мм",
//                  "Полезные увеличения: от 70 / 7 = 10 до 2 · 70 = 140"
QStringList UsefulMagnificationLines(const calc::UsefulMagnification &useful);

// One line of the copied text: caption, tab, text, and a tab and the unit when there is one.
struct CopiedRow {
    QString caption;
    QString text;
    QString unit;
};

// The copied text: the title, each row, then the exit pupil, the telescope's length, the exit
// pupil's distance and the field of view, the lowest and highest useful magnification (in
// magnificationUnit) and the sentence when the magnification lies outside them.
// Every line ends with "\n", which the clipboard turns into the system's line end.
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
QString CopiedResultsText(const QString &title, const QList<CopiedRow> &rows,
                          const std::optional<calc::UsefulMagnification> &useful,
                          const std::optional<calc::TelescopeQuantities> &quantities, const QString &magnificationUnit);

} // namespace ui
