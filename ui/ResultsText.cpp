/*
 * Carries text between the window's QStrings and the calc functions that compose the wording:
 * arguments go out as UTF-8 and answers come back decoded from it. Only FromFieldText reads
 * Latin-1 instead.
 */
#include "ResultsText.h"

#include "ResultsWording.h"

namespace ui {
namespace {

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Bytes outnumber characters outside ASCII: "см" is two characters but four bytes.
std::string ToUtf8(const QString &text) { return text.toUtf8().toStdString(); }

} // namespace

QString FromFieldText(std::string_view text)
{
    // A string_view need not end in a null, so its length must go along. Latin-1 turns each byte
    // into exactly one character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString WorkingLine(const calc::Working &working, const QString &unit)
{
    return FromUtf8(calc::WorkingLine(working, ToUtf8(unit)));
}

QString ResultWithUnit(const QString &text, const QString &unit)
{
    return FromUtf8(calc::ResultWithUnit(ToUtf8(text), ToUtf8(unit)));
}

QStringList UsefulMagnificationLines(const calc::UsefulMagnification &useful)
{
    QStringList lines;
    for (const std::string &line : calc::UsefulMagnificationLines(useful))
        lines << FromUtf8(line);
    return lines;
}

QString CopiedResultsText(const QString &title, const QList<CopiedRow> &rows,
                          const std::optional<calc::UsefulMagnification> &useful,
                          const std::optional<calc::TelescopeQuantities> &quantities, const QString &magnificationUnit)
{
    std::vector<calc::CopiedRow> copied;
    copied.reserve(static_cast<std::size_t>(rows.size()));
    // The braces fill calc::CopiedRow by position; all three values are strings, so a swapped
    // order would still compile.
    for (const CopiedRow &row : rows)
        copied.push_back({ToUtf8(row.caption), ToUtf8(row.text), ToUtf8(row.unit)});
    return FromUtf8(calc::CopiedResultsText(ToUtf8(title), copied, useful, quantities, ToUtf8(magnificationUnit)));
}

} // namespace ui
