// A read-only result box: a disabled one-line edit box that always shows the beginning of its text,
// cut off at its right edge. A plain QLineEdit scrolls to the end of a text that is set, which would
// show "0.0049" as ".0049" in a narrow box.
#pragma once

#include <QLineEdit>

class OutputBox : public QLineEdit {
    Q_OBJECT
public:
    explicit OutputBox(QWidget *parent = nullptr);

    // Replaces the text and scrolls back to its first character.
    void ShowText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
