// The main window: captions, four masked inputs, seven results, the calculate button and the link,
// laid out by the stored form Unit1.ui. The window itself only wires behaviour: the calculation runs
// over its eleven fields, Enter anywhere clicks the calculate button, the arrows move on from it, and
// the link asks the desktop to open the web address (platform/WebAddress.h).
#pragma once

#include "Telescope.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget, public calc::TelescopeForm {
    Q_OBJECT
public:
    // Creates the window hidden, with the stored layout, fonts and initial field texts, unscaled.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Inputs give their masked field text; outputs hold 8-bit text, shown as Latin-1.
    std::string FieldText(calc::Field field) const override;
    void SetFieldText(calc::Field field, std::string_view text) override;
    void ShowModalMessage(std::string_view text) override;

    // The address the link opens: the shown web address, ending in a slash.
    static QString LinkAddress();

public slots:
    void Button1Click();
    void Label24Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Window-level keys: true when the key was taken.
    bool HandleWindowKey(QWidget *focus, QKeyEvent *event);

    std::unique_ptr<Ui::TForm1> ui_;
};

// The main window, once start-up has created it.
extern TForm1 *Form1;
