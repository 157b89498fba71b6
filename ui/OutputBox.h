// A read-only result box: a disabled one-line edit box that always shows the beginning of its text,
// cut off at its right edge. A plain QLineEdit scrolls to the end of a text that is set, which would
// show "0.0049" as ".0049" in a narrow box. Its tooltip gives the whole text with the unit of the
// result, since the box itself shows only about five characters, and under it how the result was
// found; assistive technology reads the same as the box's description.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>

class OutputBox : public QLineEdit {
    Q_OBJECT
public:
    explicit OutputBox(QWidget *parent = nullptr);

    // The unit named after the text in the tooltip: "см" gives "33.3333333333333 см"; none, the
    // text alone.
    void SetUnit(const QString &unit);

    // Replaces the text and scrolls back to its first character; the tooltip follows, and an empty
    // text has none. The lines of ShowWorking go with the text they were shown for.
    void ShowText(const QString &text);

    // Lines under the first of the tooltip and the description: "F = 100 / 1 = 100 см". Ignored
    // while the box is empty; none after ForgetWorking.
    void ShowWorking(const QStringList &lines);
    void ForgetWorking();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowHelp();

    QString unit_;
    QStringList working_;
};
