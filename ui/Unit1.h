// The main window: captions, four masked inputs, seven results, the calculate button and the link,
// laid out by the stored form Unit1.ui. The window itself only wires behaviour: the calculation runs
// over its eleven fields, Enter anywhere clicks the calculate button, the arrows move on from it, and
// the link asks the desktop to open the web address (platform/WebAddress.h). A right-click outside the
// inputs, or the context-menu key or Shift+F10 on the button, opens a menu that copies the latest
// results or opens the window of the telescope's drawing (SchemeWindow.h), made the first time it
// is asked for.
#pragma once

#include "RunRecord.h"
#include "Telescope.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class SchemeWindow;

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
    // Puts the working under the result in its box's tooltip.
    void RecordWorking(calc::Field result, calc::Working working) override;

    // What «Копировать результаты» copies: the title, the inputs the latest calculation read and
    // the results it wrote (ResultsText.h has an example). Empty while it has written none.
    QString CopiedText() const;

    // The record of the latest calculation; that of no run before the first.
    const calc::RunRecord &LatestRun() const { return latestRun_; }

    // The address the link opens: the shown web address, ending in a slash.
    static QString LinkAddress();

public slots:
    void Button1Click();
    void Label24Click();
    void CopyResults();
    // Shows the window of the latest calculation's drawing, in front, made at the first call.
    void ShowScheme();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Window-level keys: true when the key was taken.
    bool HandleWindowKey(QWidget *focus, QKeyEvent *event);
    // Opens the results menu at a place on the screen, unless it is open already.
    void ShowResultsMenu(QPoint globalPos);
    QPoint KeyboardMenuPlace() const;
    // After a calculation that wrote the magnification: the exit pupil and the useful range join
    // its working.
    void ExplainMagnification();
    // The working's line as its box shows it, with the unit where the table says.
    QString WorkingText(calc::Field result, const calc::Working &working) const;

    std::unique_ptr<Ui::TForm1> ui_;
    QMenu *resultsMenu_;
    QAction *copyResults_;
    QAction *showScheme_;
    SchemeWindow *scheme_ = nullptr; // none until the user first asks for it

    // The latest calculation, empty from its start until it ends.
    calc::RunRecord latestRun_;
};
