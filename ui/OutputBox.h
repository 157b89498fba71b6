// A read-only result box: a disabled one-line edit box that always shows the beginning of its text,
// cut off at its right edge. A plain QLineEdit scrolls to the end of a text that is set, which would
// show "0.0049" as ".0049" in a narrow box. Its tooltip gives the whole text with the unit of the
// result, since the box itself shows only about five characters.
#pragma once

#include <QLineEdit>
#include <QString>

class OutputBox : public QLineEdit {
    Q_OBJECT
public:
    explicit OutputBox(QWidget *parent = nullptr);

    // The unit named after the text in the tooltip: "см" gives "33.3333333333333 см"; none, the
    // text alone.
    void SetUnit(const QString &unit);

    // Replaces the text and scrolls back to its first character; the tooltip follows, and an empty
    // text has none.
    void ShowText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString unit_;
};
