#include "ResultsText.h"

namespace ui {
namespace {

using Verdict = calc::UsefulMagnification::Verdict;

const QString kMillimetres = QStringLiteral("мм");

QString Number(const std::string &text) { return FromFieldText(text); }

// The sentence for a magnification outside the useful range; none inside it.
QString VerdictSentence(Verdict verdict)
{
    switch (verdict) {
    case Verdict::above:
        return QStringLiteral("Увеличение выше полезного: изображение тусклое и размытое, "
                              "объектив не разрешает таких мелких деталей.");
    case Verdict::below:
        return QStringLiteral("Увеличение ниже полезного: выходной зрачок шире зрачка глаза, "
                              "и часть света теряется.");
    case Verdict::within:
        break;
    }
    return {};
}

QString Line(const CopiedRow &row)
{
    QString line = row.caption + QLatin1Char('\t') + row.text;
    if (!row.unit.isEmpty())
        line += QLatin1Char('\t') + row.unit;
    return line + QLatin1Char('\n');
}

} // namespace

QString FromFieldText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString WorkingLine(const calc::Working &working, const QString &unit)
{
    QString line = QString::fromUtf8(working.pattern.data(), static_cast<qsizetype>(working.pattern.size()));
    // From the highest number down, so that %1 does not take the beginning of a %10.
    for (auto i = working.numbers.size(); i-- > 0;)
        line.replace(QLatin1Char('%') + QString::number(i + 1), Number(working.numbers[i]));
    if (!unit.isEmpty())
        line += QLatin1Char(' ') + unit;
    return line;
}

QStringList UsefulMagnificationLines(const calc::UsefulMagnification &useful)
{
    const QString millimetres = Number(useful.diameterMillimetres);
    QStringList lines{
        QStringLiteral("Выходной зрачок: %1 / %2 = %3 %4")
            .arg(millimetres, Number(useful.magnification), Number(useful.exitPupil), kMillimetres),
        QStringLiteral("Полезные увеличения: от %1 / %2 = %3 до %4 · %5 = %6")
            .arg(millimetres, QString::number(calc::kEyePupilMillimetres), Number(useful.lowest),
                 QString::number(calc::kHighestMagnificationPerMillimetre), millimetres, Number(useful.highest)),
    };
    if (const QString sentence = VerdictSentence(useful.verdict); !sentence.isEmpty())
        lines << sentence;
    return lines;
}

QString CopiedResultsText(const QString &title, const QList<CopiedRow> &rows,
                          const std::optional<calc::UsefulMagnification> &useful, const QString &magnificationUnit)
{
    QString text = title + QLatin1Char('\n');
    for (const CopiedRow &row : rows)
        text += Line(row);
    if (useful) {
        text += Line({QStringLiteral("Выходной зрачок"), Number(useful->exitPupil), kMillimetres});
        text += Line({QStringLiteral("Наименьшее полезное увеличение"), Number(useful->lowest), magnificationUnit});
        text += Line({QStringLiteral("Наибольшее полезное увеличение"), Number(useful->highest), magnificationUnit});
        if (const QString sentence = VerdictSentence(useful->verdict); !sentence.isEmpty())
            text += sentence + QLatin1Char('\n');
    }
    return text;
}

} // namespace ui
