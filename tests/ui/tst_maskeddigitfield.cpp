// The masked digit field as its user meets it: keys, mouse, focus, clipboard and the text it gives
// to and takes from the program. Each test gets a fresh window holding a push button and the field,
// so that the focus can arrive by Tab and keys the field leaves alone reach the window.
#include "Errors.h"
#include "MaskedDigitField.h"
#include "AppHooks.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

#ifdef _WIN32
#include "HeldClipboard.h"
#include "SystemClipboard.h"
#endif

using FieldOperation = std::function<void(MaskedDigitField *)>;
// A table column can hold only a type that QVariant knows, and std::function is not one by
// default. The declaration has to stand at global scope and come before the first
// addColumn<FieldOperation>().
Q_DECLARE_METATYPE(FieldOperation)

namespace {

// The message of an error of the application's kinds; a text that says so for any other.
[[maybe_unused]] QString ApplicationErrorText(std::exception_ptr error)
{
    // An exception_ptr gives no access to what it holds, so the error is thrown again and sorted
    // by its catch clause. The pointer must not be null; the tests compare errors_.size() with 1
    // before they pass errors_.front() in.
    try {
        std::rethrow_exception(error);
    } catch (const calc::Exception &e) {
        return QString::fromStdString(e.Message());
    } catch (...) {
        // This text matches no expected message, so a foreign exception fails the comparison and
        // the test log says why.
        return QStringLiteral("<not an error of the application's kinds>");
    }
}

// Selections as (anchor, caret): the cursor on place p has its caret at the left edge.
QPoint Cur(int place) { return {place + 1, place}; }
// Anchor and caret are equal here and no place is selected: the caret stands behind the last
// character. On a place the two differ by one, for example Cur(2) is (3, 2).
const QPoint End{3, 3};
// The order of the two numbers gives the direction: Sel(1, 3) and Sel(3, 1) cover the same places
// 1 and 2, with the caret at the right or at the left edge.
QPoint Sel(int anchor, int caret) { return {anchor, caret}; }
// The caret is at the right end, which is how entering by Tab leaves the selection. Sel(3, 0)
// covers the same places but does not compare equal to this.
const QPoint All = Sel(0, 3);

// The top-level window: records every non-modifier key that reaches it.
class KeyRecorder : public QWidget {
public:
    // Holds presses in order of arrival, each with its modifiers. A test that cares only about its
    // last key clears the list first.
    QList<QKeyCombination> keys;

protected:
    // Qt hands a key press that the focused widget ignores on to its parent. A key recorded here
    // is therefore one that the field, or the button, did not take.
    void keyPressEvent(QKeyEvent *e) override
    {
        // QTest::keyClick sends separate presses for the modifiers it is given. Without this
        // filter "Alt+Left" would count as two keys and the comparisons with exactly one would
        // fail.
        switch (e->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            break;
        default:
            keys << e->keyCombination();
        }
        // Accepting ends the key's way up, for recorded keys and for bare modifiers alike.
        e->accept();
    }
};

// Each byte becomes one character, so "\xC0" gives U+00C0. The plain QString constructor would
// read the literal as UTF-8, where a lone 0xC0 byte is malformed.
QString Latin1(const char *text) { return QString::fromLatin1(text); }

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot without that ending, and init() and cleanup() surround every row, so rows share no window.
// The helpers are ordinary private methods, since as slots they would be run as tests too.
class tst_MaskedDigitField : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshFieldReadsThreeSpaces();
    void writeAndRead_data();
    void writeAndRead();
    void writeMovesCursorOnlyOnChange_data();
    void writeMovesCursorOnlyOnChange();
    void keys_data();
    void keys();
    void keysLeftToWindow_data();
    void keysLeftToWindow();
    void escape_data();
    void escape();
    void keyboardFocusSelectsAll_data();
    void keyboardFocusSelectsAll();
    void focusReturnKeepsCursor_data();
    void focusReturnKeepsCursor();
    void mouseClick_data();
    void mouseClick();
    void mouseDragKeepsSelection();
    void middleClickPastesSelectionByPlace();
    void paste_data();
    void paste();
    void pasteRequests_data();
    void pasteRequests();
    void clipboardFailure_data();
    void clipboardFailure();
    void pasteWhileAnotherProgramHoldsTheClipboard_data();
    void pasteWhileAnotherProgramHoldsTheClipboard();
    void copyAndCut_data();
    void copyAndCut();
    void copyAndCutWhileAnotherProgramHoldsTheClipboard_data();
    void copyAndCutWhileAnotherProgramHoldsTheClipboard();
    void contextMenu_data();
    void contextMenu();
    void inputMethod_data();
    void inputMethod();
    void otherPathsKeepThreePlaces_data();
    void otherPathsKeepThreePlaces();

private:
    void Prepare(const QByteArray &value, QPoint selection);
    void Select(QPoint selection);
    QPoint Selected() const;
    void Press(const QString &keys);
    void Request(const QString &request);
    QMenu *OpenContextMenu();
    void CheckShown(const QString &shown);
    QRect CaretRect() const;

    // Owns the window and, through Qt's parent and child relation, the button and the field.
    std::unique_ptr<KeyRecorder> window_;
    // Owned by the window, as is the field; both pointers are good from init() to cleanup().
    QPushButton *button_ = nullptr;
    MaskedDigitField *field_ = nullptr;
    // Counts the refusals the field signals. It is made anew for each row, so the count starts at
    // zero.
    std::unique_ptr<QSignalSpy> beeps_;
    // Filled by the reporter that initTestCase() installs and emptied in init(), so a test finds
    // just the errors of its own row.
    std::vector<std::exception_ptr> errors_;
};

void tst_MaskedDigitField::initTestCase()
{
    // Installed once for the whole run. It captures this, which holds because the test object
    // outlives the tests, and it collects errors as exception pointers so that a test can check
    // their kind as well as their message.
    ui::SetErrorReporter([this](std::exception_ptr error) { errors_.push_back(error); });
}

void tst_MaskedDigitField::init()
{
    window_ = std::make_unique<KeyRecorder>();
    auto *layout = new QVBoxLayout(window_.get());
    // Tab follows the order in which the widgets were created, so the button has to come before
    // the field. With just two stops in the window, Shift+Tab from the button leads to the field
    // as well.
    button_ = new QPushButton(QStringLiteral("other"), window_.get());
    field_ = new MaskedDigitField(window_.get());
    // Leaves room to the right of three characters, since the mouse tests click and drag to 20
    // pixels beyond the last caret position.
    field_->setMinimumWidth(120);
    layout->addWidget(button_);
    layout->addWidget(field_);
    window_->show();
    window_->activateWindow(); // a display without a window manager activates nothing by itself
    // Widgets get keyboard focus only in an active window, so the wait has to come before the
    // focus is set.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // The field starts without focus, so that a test can choose how the focus arrives: by Tab, by
    // a click or from the program.
    button_->setFocus(Qt::OtherFocusReason);
    QVERIFY(button_->hasFocus());
    // Made after the field is set up, so a sound from construction or first focus would not be
    // counted.
    beeps_ = std::make_unique<QSignalSpy>(field_, &MaskedDigitField::WarningSound);
    errors_.clear();
    // A known text for the rows that expect the clipboard untouched: after a copy at the end
    // position it must still read "keep".
    QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
}

void tst_MaskedDigitField::cleanup()
{
    // The reader is static and so outlasts the field. clipboardFailure() installs a lambda that
    // refers to its own local counter; taking it out here covers the case that the test ends early
    // at a failed check.
    MaskedDigitField::SetClipboardReader({});
    // The spy goes before the window, while the field it is connected to still exists.
    beeps_.reset();
    window_.reset();
}

// Writes the value, enters the field by Tab (which takes the text Esc returns to) and selects.
void tst_MaskedDigitField::Prepare(const QByteArray &value, QPoint selection)
{
    // Written before the focus arrives, so that the text saved on entering is this value. "12" is
    // saved as "12_".
    field_->SetText(value.toStdString());
    QTest::keyClick(button_, Qt::Key_Tab);
    QVERIFY(field_->hasFocus());
    // Tab has selected all three places, so the wanted selection is set afterwards. Setting it
    // first would be lost on entering.
    Select(selection);
    // Reads the selection back, so that a row whose start cannot be set fails here and not later
    // with a puzzling result.
    QCOMPARE(Selected(), selection);
}

void tst_MaskedDigitField::Select(QPoint selection)
{
    // Equal ends mean a bare caret, which setSelection() with length 0 is not used for: the
    // selection is dropped and the caret placed. End goes this way.
    if (selection.x() == selection.y()) {
        field_->deselect();
        field_->setCursorPosition(selection.y());
    } else {
        // QLineEdit takes a start and a signed length and puts the caret at start plus length.
        // Cur(1) is (2, 1) and becomes setSelection(2, -1), which selects place 1 with the caret
        // at its left edge.
        field_->setSelection(selection.x(), selection.y() - selection.x());
    }
}

QPoint tst_MaskedDigitField::Selected() const
{
    const MaskedDigitField::Selection selection = field_->BoxSelection();
    // A QPoint carries both numbers through one QCOMPARE, which prints them when they differ: x is
    // the anchor, y the caret.
    return {selection.anchor, selection.caret};
}

// Keys separated by spaces: one character types it; "text:..." sends a key carrying that text;
// anything else is a key sequence such as "Shift+Left" or "Ctrl+V".
void tst_MaskedDigitField::Press(const QString &keys)
{
    // The space separates tokens, so a typed space has to be written as "Space". "5 Ctrl+V" types
    // a 5 and then pastes; an empty string presses nothing.
    for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Single characters are caught before the key names are tried, so "," and "-" are typed as
        // they are. They must be Latin-1, since keyClick takes a char here.
        if (token.size() == 1) {
            QTest::keyClick(field_, token.at(0).toLatin1());
        } else if (token.startsWith(QLatin1String("text:"))) {
            // For characters no key code stands for, such as the digit U+0663: the key is unknown
            // and the text behind the five characters of "text:" is all the field gets.
            QTest::sendKeyEvent(QTest::Click, field_, Qt::Key_unknown, token.mid(5), Qt::NoModifier);
        } else {
            const QKeySequence sequence = QKeySequence::fromString(token);
            // A token stands for one key with its modifiers. A text that gives several keys in a
            // row would otherwise lose all but the first.
            QVERIFY2(sequence.count() == 1, qPrintable(token));
            QTest::keyClick(field_, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
}

QMenu *tst_MaskedDigitField::OpenContextMenu()
{
    // The event goes straight to the field, without a real right click, so no mouse press can move
    // the cursor or change the selection before the menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, field_->rect().center(),
                            field_->mapToGlobal(field_->rect().center()));
    QApplication::sendEvent(field_, &event);
    // sendEvent() returns after the field has handled the event, so the popup can be asked for at
    // once. The result is null when no popup is up or it is not a QMenu, and callers check for
    // that.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// "menu:<action>" picks that entry of the context menu the way the menu does (it closes first,
// then the entry acts); anything else is keys.
void tst_MaskedDigitField::Request(const QString &request)
{
    if (!request.startsWith(QLatin1String("menu:")))
        return Press(request);
    QMenu *menu = OpenContextMenu();
    QVERIFY(menu);
    // Entries are found by object name, as in "edit-paste", because their visible text can depend
    // on the language.
    auto *action = menu->findChild<QAction *>(request.mid(5));
    QVERIFY2(action, qPrintable(request));
    // Triggering a disabled action does nothing, so without this check the test would fail later
    // without saying why.
    QVERIFY(action->isEnabled());
    // Hiding comes before the trigger to keep the order a user causes. close() comes last, because
    // the action is a child of the menu and must not go before it is triggered.
    menu->hide();
    action->trigger();
    menu->close();
}

QRect tst_MaskedDigitField::CaretRect() const
{
    // QLineEdit reports the caret rectangle in its own coordinates, so the x taken from it can be
    // used directly in mouse events.
    return field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

void tst_MaskedDigitField::CheckShown(const QString &shown)
{
    // Three readers must agree: the field's own accessor, the text of the QLineEdit beneath it,
    // and the value a screen reader gets. Comparing one alone would miss a mask that is kept
    // beside the box's text.
    QCOMPARE(field_->ShownText(), shown);
    QCOMPARE(field_->text(), shown);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field_);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Value), shown);
}

void tst_MaskedDigitField::freshFieldReadsThreeSpaces()
{
    // Made without parent or window and never shown, so the three places must be there from
    // construction and not from the first write or focus.
    MaskedDigitField field;
    QCOMPARE(field.ShownText(), QStringLiteral("___"));
    QCOMPARE(field.Text(), std::string("   "));
}

void tst_MaskedDigitField::writeAndRead_data()
{
    // One value seen twice: "shown" is what the box displays, with underscores for blanks, and
    // "text" is what Text() returns, with spaces. Both are three characters long in every row.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("one digit padded with blanks") << QByteArray("1") << "1__" << QByteArray("1  ");
    QTest::newRow("two digits") << QByteArray("20") << "20_" << QByteArray("20 ");
    QTest::newRow("two digits ending in zero") << QByteArray("70") << "70_" << QByteArray("70 ");
    QTest::newRow("stored text with trailing spaces") << QByteArray("7  ") << "7__" << QByteArray("7  ");
    QTest::newRow("empty reads as three spaces") << QByteArray("") << "___" << QByteArray("   ");
    // Places beyond the third are dropped from the right, so "12345" gives "123" and not "345".
    QTest::newRow("longer value cut after three") << QByteArray("12345") << "123" << QByteArray("123");
    QTest::newRow("space between digits") << QByteArray("4 5") << "4_5" << QByteArray("4 5");
    QTest::newRow("digit only in the middle") << QByteArray(" 5") << "_5_" << QByteArray(" 5 ");
    QTest::newRow("leading blank") << QByteArray(" 23") << "_23" << QByteArray(" 23");
    // An underscore in the value is a blank like any other and reads back as a space: "1_3" in, "1
    // 3" out.
    QTest::newRow("blank written as itself") << QByteArray("1_3") << "1_3" << QByteArray("1 3");
    QTest::newRow("three spaces") << QByteArray("   ") << "___" << QByteArray("   ");
    // Writing from the program does not filter as typing does: a letter that the keys refuse is
    // accepted here. The byte 0xC0 must come back as the same single byte.
    QTest::newRow("other 8-bit characters kept")
        << QByteArray("a.\xC0") << Latin1("a.\xC0") << QByteArray("a.\xC0");
    // Only the space and the blank character turn into a blank here; the tab takes place 0 as
    // itself and the missing third place is padded.
    QTest::newRow("tab is not a space") << QByteArray("\t1") << Latin1("\t1_") << QByteArray("\t1 ");
}

void tst_MaskedDigitField::writeAndRead()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, shown);
    QFETCH(QByteArray, text);

    // The field has no focus in this test, so reading and writing must work without the user ever
    // entering it.
    field_->SetText(value.toStdString());
    CheckShown(shown);
    QCOMPARE(field_->Text(), text.toStdString());
    // Reading changes nothing.
    QCOMPARE(field_->Text(), text.toStdString());
    QCOMPARE(field_->ShownText(), shown);
}

void tst_MaskedDigitField::writeMovesCursorOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("afterEscape"); // after typing 9 and Esc

    // "123" becomes "45_", so the cursor goes to place 0 and the saved text is replaced. Typing 9
    // over everything gives "9__", and Esc then returns "45_", not "123".
    QTest::newRow("new text: cursor on place 0, Esc returns to it")
        << QByteArray("123") << "End" << QByteArray("45") << Cur(0) << "45_";
    // Tab saved "12_"; typing 5 on place 0 gives "52_" with the cursor on place 1. Writing "52 "
    // shows the same text, so the write has no effect, and the later Esc goes back to "12_".
    QTest::newRow("same shown text: cursor and saved text stay")
        << QByteArray("12") << "Home 5" << QByteArray("52 ") << Cur(1) << "12_";
    // The comparison is made on the padded, masked form: "1" and "1  " both show "1__".
    QTest::newRow("spaces written onto blanks count as the same")
        << QByteArray("1") << "End" << QByteArray("1  ") << End << "1__";
}

void tst_MaskedDigitField::writeMovesCursorOnlyOnChange()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, keys);
    QFETCH(QByteArray, written);
    QFETCH(QPoint, selection);
    QFETCH(QString, afterEscape);

    Prepare(initial, All);
    Press(keys);
    field_->SetText(written.toStdString());
    QCOMPARE(Selected(), selection);
    // Selects everything so that the 9 surely changes the text, wherever the write left the
    // cursor. Without an edit, Esc would have nothing to undo.
    field_->setSelection(0, 3);
    Press(QStringLiteral("9 Esc"));
    CheckShown(afterEscape);
}

void tst_MaskedDigitField::keys_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("text");
    // The selection expected at the end, compared with its direction.
    QTest::addColumn<QPoint>("after");
    QTest::addColumn<int>("beeps");

    // Typing replaces in place.
    QTest::newRow("digit into a full selection") << QByteArray("7") << All << "5" << "5__" << QByteArray("5  ") << Cur(1) << 0;
    QTest::newRow("digit replaces the cursor") << QByteArray("123") << Cur(1) << "9" << "193" << QByteArray("193") << Cur(2) << 0;
    QTest::newRow("digit on place 2 ends at the end") << QByteArray("12") << Cur(2) << "0" << "120" << QByteArray("120") << End << 0;
    // The 1 replaces the selection and leaves "1__" with the cursor on place 1; 2 and 3 fill the
    // rest and bring the caret to the end position, where the 4 finds no place and is dropped
    // without a sound.
    QTest::newRow("four digits into a full selection") << QByteArray("987") << All << "1 2 3 4" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("digit at the end position ignored") << QByteArray("123") << End << "5" << "123" << QByteArray("123") << End << 0;
    // The digit goes to the first selected place and the other selected places turn blank, so
    // nothing moves left: 9 on place 1, place 2 empty, cursor on place 2.
    QTest::newRow("digit over two places") << QByteArray("123") << Sel(1, 3) << "9" << "19_" << QByteArray("19 ") << Cur(2) << 0;
    QTest::newRow("keypad digit") << QByteArray("123") << Cur(0) << "Num+4" << "423" << QByteArray("423") << Cur(1) << 0;

    // Refused characters beep; a wider selection is blanked all the same.
    QTest::newRow("letter into a full selection") << QByteArray("7") << All << "a" << "___" << QByteArray("   ") << Cur(0) << 1;
    // A refused character on a single place leaves that place as it was. Only a selection of two
    // or more places is blanked.
    QTest::newRow("full stop on place 1") << QByteArray("2") << Cur(1) << "." << "2__" << QByteArray("2  ") << Cur(1) << 1;
    QTest::newRow("comma on place 1") << QByteArray("2") << Cur(1) << "," << "2__" << QByteArray("2  ") << Cur(1) << 1;
    QTest::newRow("space") << QByteArray("123") << Cur(0) << "Space" << "123" << QByteArray("123") << Cur(0) << 1;
    QTest::newRow("minus sign") << QByteArray("123") << Cur(2) << "-" << "123" << QByteArray("123") << Cur(2) << 1;
    QTest::newRow("blank character typed") << QByteArray("123") << Cur(2) << "_" << "123" << QByteArray("123") << Cur(2) << 1;
    QTest::newRow("non-ASCII digit") << QByteArray("123") << Cur(0) << "text:\u0663" << "123" << QByteArray("123") << Cur(0) << 1;
    // The result does not depend on where the caret is: places 1 and 2 are blanked and the cursor
    // goes to the first of them, the same as for Sel(1, 3).
    QTest::newRow("letter over two places blanks them") << QByteArray("123") << Sel(3, 1) << "x" << "1__" << QByteArray("1  ") << Cur(1) << 1;
    QTest::newRow("Ctrl+A types a control character") << QByteArray("123") << Cur(1) << "Ctrl+A" << "123" << QByteArray("123") << Cur(1) << 1;
    // Handled as a refused character over two places: both are blanked and one sound is given. If
    // undo worked here, the text would stay "12_" and nothing would sound.
    QTest::newRow("Ctrl+Z is no undo") << QByteArray("12") << Sel(0, 2) << "Ctrl+Z" << "___" << QByteArray("   ") << Cur(0) << 1;
    QTest::newRow("Ctrl with a digit types nothing") << QByteArray("123") << Cur(0) << "Ctrl+5" << "123" << QByteArray("123") << Cur(0) << 0;
    // At the end position there is no place to refuse the letter for, so neither text nor sound
    // changes. A digit there is ignored in the same way.
    QTest::newRow("letter at the end position is silent") << QByteArray("123") << End << "x" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("letter then digit") << QByteArray("7") << All << "q 4" << "4__" << QByteArray("4  ") << Cur(1) << 1;

    // Delete and Backspace blank in place.
    QTest::newRow("delete on place 0") << QByteArray("123") << Cur(0) << "Del" << "_23" << QByteArray(" 23") << Cur(0) << 0;
    // Delete leaves the cursor where it is, hence a Right between the deletes. Place 2 is the last
    // one blanked and the cursor stays on it.
    QTest::newRow("delete every place") << QByteArray("123") << Cur(0) << "Del Right Del Right Del" << "___" << QByteArray("   ") << Cur(2) << 0;
    QTest::newRow("delete at the end position") << QByteArray("123") << End << "Del" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("delete of two places") << QByteArray("123") << Sel(3, 1) << "Del" << "1__" << QByteArray("1  ") << Cur(1) << 0;
    QTest::newRow("Ctrl+Delete deletes one place") << QByteArray("123") << Cur(1) << "Ctrl+Del" << "1_3" << QByteArray("1 3") << Cur(1) << 0;
    // Backspace works on the place to the left of the cursor; place 0 has none, so its own digit
    // stays.
    QTest::newRow("backspace on place 0") << QByteArray("123") << Cur(0) << "Backspace" << "123" << QByteArray("123") << Cur(0) << 0;
    QTest::newRow("backspace at the end position") << QByteArray("123") << End << "Backspace" << "12_" << QByteArray("12 ") << Cur(2) << 0;
    QTest::newRow("backspace on place 2") << QByteArray("123") << Cur(2) << "Backspace" << "1_3" << QByteArray("1 3") << Cur(1) << 0;
    // The first press blanks place 2 and moves there, the second blanks place 1 and moves there:
    // "123", "12_", "1__".
    QTest::newRow("backspace twice from the end") << QByteArray("123") << End << "Backspace Backspace" << "1__" << QByteArray("1  ") << Cur(1) << 0;
    QTest::newRow("backspace of a full selection") << QByteArray("123") << All << "Backspace" << "___" << QByteArray("   ") << Cur(0) << 0;
    QTest::newRow("Ctrl+Backspace blanks one place") << QByteArray("123") << End << "Ctrl+Backspace" << "12_" << QByteArray("12 ") << Cur(2) << 0;

    // Moving the cursor.
    QTest::newRow("left from the end onto place 2") << QByteArray("123") << End << "Left" << "123" << QByteArray("123") << Cur(2) << 0;
    QTest::newRow("left at place 0 stays") << QByteArray("123") << Cur(0) << "Left" << "123" << QByteArray("123") << Cur(0) << 0;
    QTest::newRow("right from place 2 to the end") << QByteArray("123") << Cur(2) << "Right" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("right at the end stays") << QByteArray("123") << End << "Right" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("home") << QByteArray("123") << End << "Home" << "123" << QByteArray("123") << Cur(0) << 0;
    QTest::newRow("end") << QByteArray("123") << Cur(0) << "End" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("Ctrl+Left moves one place, no word jump") << QByteArray("123") << Cur(2) << "Ctrl+Left" << "123" << QByteArray("123") << Cur(1) << 0;
    QTest::newRow("up and down do nothing") << QByteArray("123") << Cur(1) << "Up Down" << "123" << QByteArray("123") << Cur(1) << 0;
    // The caret is at 3, and the place that ends there is 2, so the cursor lands on place 2. The
    // key ends the selection and moves no further.
    QTest::newRow("left ends a selection at its caret end (right)") << QByteArray("123") << All << "Left" << "123" << QByteArray("123") << Cur(2) << 0;
    QTest::newRow("left ends a selection at its caret end (left)") << QByteArray("123") << Sel(3, 0) << "Left" << "123" << QByteArray("123") << Cur(0) << 0;
    // The caret is at 2, so the last selected place is 1, and Right stops there too instead of
    // stepping on to place 2.
    QTest::newRow("right ends a selection at its caret end") << QByteArray("123") << Sel(0, 2) << "Right" << "123" << QByteArray("123") << Cur(1) << 0;
    QTest::newRow("home ends a selection") << QByteArray("123") << Sel(1, 3) << "Home" << "123" << QByteArray("123") << Cur(0) << 0;
    QTest::newRow("end ends a selection") << QByteArray("123") << Sel(2, 0) << "End" << "123" << QByteArray("123") << End << 0;
    QTest::newRow("Alt+Left does nothing") << QByteArray("123") << Cur(1) << "Alt+Left" << "123" << QByteArray("123") << Cur(1) << 0;
    QTest::newRow("Alt with a digit types nothing") << QByteArray("123") << Cur(1) << "Alt+5" << "123" << QByteArray("123") << Cur(1) << 0;

    // Shift grows the selection from the cursor.
    QTest::newRow("shift+right grows the cursor") << QByteArray("123") << Cur(1) << "Shift+Right" << "123" << QByteArray("123") << Sel(1, 3) << 0;
    // The anchor stays at 2, the right edge of the cursor's place. Growing to the right instead
    // moves the anchor to the left edge, so that the place the cursor was on remains selected in
    // both directions.
    QTest::newRow("shift+left grows the cursor") << QByteArray("123") << Cur(1) << "Shift+Left" << "123" << QByteArray("123") << Sel(2, 0) << 0;
    QTest::newRow("shift+left at place 0 keeps the cursor") << QByteArray("123") << Cur(0) << "Shift+Left" << "123" << QByteArray("123") << Cur(0) << 0;
    // The end position has no place of its own, so one step selects place 2 alone, which is the
    // same as having the cursor on it.
    QTest::newRow("shift+left from the end selects place 2") << QByteArray("123") << End << "Shift+Left" << "123" << QByteArray("123") << Cur(2) << 0;
    QTest::newRow("shift+home from the end") << QByteArray("123") << End << "Shift+Home" << "123" << QByteArray("123") << Sel(3, 0) << 0;
    QTest::newRow("shift+end from place 0") << QByteArray("123") << Cur(0) << "Shift+End" << "123" << QByteArray("123") << All << 0;
    QTest::newRow("shift+left shrinks a selection") << QByteArray("123") << All << "Shift+Left" << "123" << QByteArray("123") << Sel(0, 2) << 0;
    // The second step would give (0, 1). One selected place is held in its cursor form, so (1, 0)
    // is expected.
    QTest::newRow("shrunk to one place it is the cursor") << QByteArray("123") << All << "Shift+Left Shift+Left" << "123" << QByteArray("123") << Cur(0) << 0;
    // Growing gives (1, 3) and shrinking would give (1, 2), which is turned into the cursor form
    // (2, 1) where it began.
    QTest::newRow("shift back and forth returns") << QByteArray("123") << Cur(1) << "Shift+Right Shift+Left" << "123" << QByteArray("123") << Cur(1) << 0;
    QTest::newRow("grown selection then digit") << QByteArray("123") << Cur(0) << "Shift+Right 7" << "7_3" << QByteArray("7 3") << Cur(1) << 0;

    // Enter with Shift or Ctrl reaches the field and changes nothing.
    QTest::newRow("Shift+Enter") << QByteArray("123") << All << "Shift+Return" << "123" << QByteArray("123") << All << 0;
    QTest::newRow("Ctrl+Enter") << QByteArray("123") << Cur(1) << "Ctrl+Return" << "123" << QByteArray("123") << Cur(1) << 0;
}

void tst_MaskedDigitField::keys()
{
    QFETCH(QByteArray, initial);
    QFETCH(QPoint, selection);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QByteArray, text);
    QFETCH(QPoint, after);
    QFETCH(int, beeps);

    Prepare(initial, selection);
    Press(keys);
    CheckShown(shown);
    QCOMPARE(field_->Text(), text.toStdString());
    QCOMPARE(Selected(), after);
    // The count covers entering the field as well as the keys, so it also shows that Prepare()
    // made no sound.
    QCOMPARE(beeps_->count(), beeps);
}

void tst_MaskedDigitField::keysLeftToWindow_data()
{
    QTest::addColumn<QString>("key");
    // True when the field must leave the key alone so that the window can act on it, for example
    // for a default button or a shortcut.
    QTest::addColumn<bool>("reachesWindow");

    QTest::newRow("Enter") << "Return" << true;
    QTest::newRow("keypad Enter") << "Num+Enter" << true;
    QTest::newRow("Alt+Enter") << "Alt+Return" << true;
    // Esc belongs to the field only while there is an edit to take back; here there is none, since
    // Prepare() does not type.
    QTest::newRow("Esc with nothing modified") << "Esc" << true;
    QTest::newRow("Alt+Left") << "Alt+Left" << true;
    QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << true;
    QTest::newRow("function key") << "F5" << true;
    QTest::newRow("Shift+Enter") << "Shift+Return" << false;
    QTest::newRow("Ctrl+Enter") << "Ctrl+Return" << false;
    QTest::newRow("Up") << "Up" << false;
    QTest::newRow("Down") << "Down" << false;
    QTest::newRow("Left") << "Left" << false;
    // A refused character counts as handled. Passed on, it could also set off something in the
    // window.
    QTest::newRow("refused letter") << "k" << false;
}

void tst_MaskedDigitField::keysLeftToWindow()
{
    QFETCH(QString, key);
    QFETCH(bool, reachesWindow);

    // A single place is used because a refused letter would blank a wider selection, and the text
    // is expected to stay "123" in every row.
    Prepare("123", Cur(1));
    Press(key);
    QCOMPARE(window_->keys.size(), reachesWindow ? 1 : 0);
    QVERIFY(field_->hasFocus());
    CheckShown(QStringLiteral("123"));
}

void tst_MaskedDigitField::escape_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys"); // after entering by Tab
    QTest::addColumn<QString>("escape");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");
    QTest::addColumn<bool>("reachesWindow");

    QTest::newRow("typed digit undone, cursor on place 0") << QByteArray("7") << "" << "5" << "Esc" << "7__" << Cur(0) << false;
    // The keys give "1__", "12_", "1__", then the cursor moves to place 0 and Delete leaves "___".
    // One Esc goes back to the text saved on entering, not one step.
    QTest::newRow("several edits undone at once") << QByteArray("7") << "" << "1 2 Backspace Left Del" << "Esc" << "7__" << Cur(0) << false;
    QTest::newRow("nothing modified: Esc to the window") << QByteArray("7") << "" << "" << "Esc" << "7__" << All << true;
    // The first Esc restores the text and ends the edit, so the next one finds nothing modified
    // and goes on to the window.
    QTest::newRow("second Esc to the window") << QByteArray("7") << "" << "5 Esc" << "Esc" << "7__" << Cur(0) << true;
    // Typing 7 over "7__" counts as an edit, so the field takes the Esc. The restored text equals
    // the shown one, and the cursor moves to place 0 only when the text changes.
    QTest::newRow("same text again: the cursor stays") << QByteArray("7") << "" << "7" << "Esc" << "7__" << Cur(1) << false;
    QTest::newRow("delete undone") << QByteArray("123") << "" << "Left Del" << "Esc" << "123" << Cur(0) << false;
    QTest::newRow("backspace undone") << QByteArray("123") << "" << "End Backspace" << "Esc" << "123" << Cur(0) << false;
    QTest::newRow("cut undone") << QByteArray("123") << "" << "Ctrl+X" << "Esc" << "123" << Cur(0) << false;
    // The letter is refused, but the blanking it causes is an edit that Esc can take back.
    QTest::newRow("refused letter over a selection undone") << QByteArray("7") << "" << "a" << "Esc" << "7__" << Cur(0) << false;
    QTest::newRow("refused letter alone arms nothing") << QByteArray("7") << "" << "Home a" << "Esc" << "7__" << Cur(0) << true;
    // The 5 arms Esc and the paste turns "5__" into "542". The paste also becomes the text Esc
    // returns to, so the field takes the key but the text stays, with the caret still at the end.
    QTest::newRow("paste is kept by Esc") << QByteArray("7") << "42" << "5 Ctrl+V" << "Esc" << "542" << End << false;
    // A paste replaces the saved text without arming Esc, so with nothing typed the key goes to
    // the window and "42_" stays.
    QTest::newRow("paste alone arms nothing") << QByteArray("7") << "42" << "Ctrl+V" << "Esc" << "42_" << Cur(2) << true;
    QTest::newRow("Alt+Esc to the window, edit stays") << QByteArray("7") << "" << "5" << "Alt+Esc" << "5__" << Cur(1) << true;
}

void tst_MaskedDigitField::escape()
{
    QFETCH(QByteArray, initial);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, escape);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);
    QFETCH(bool, reachesWindow);

    // Set before the field is entered, in place of the "keep" from init(), because the keys of a
    // row may paste it.
    QGuiApplication::clipboard()->setText(clipboard);
    Prepare(initial, All);
    Press(keys);
    // Drops what the earlier keys sent to the window, so that the count below concerns the last
    // key alone.
    window_->keys.clear();
    Press(escape);
    CheckShown(shown);
    QCOMPARE(Selected(), after);
    QCOMPARE(window_->keys.size(), reachesWindow ? 1 : 0);
}

void tst_MaskedDigitField::keyboardFocusSelectsAll_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Tab") << "Tab";
    QTest::newRow("Shift+Tab") << "Shift+Tab";
    // Going back can arrive either as Tab with Shift or as a Backtab key of its own, and the field
    // has to treat both alike.
    QTest::newRow("Backtab") << "Backtab";
}

void tst_MaskedDigitField::keyboardFocusSelectsAll()
{
    QFETCH(QString, key);

    field_->SetText("20");
    const QKeySequence sequence = QKeySequence::fromString(key);
    QTest::keyClick(button_, sequence[0].key(), sequence[0].keyboardModifiers());
    QVERIFY(field_->hasFocus());
    QCOMPARE(Selected(), All);
    CheckShown(QStringLiteral("20_"));

    // Tab in the field is the window's: the focus moves on.
    QTest::keyClick(field_, sequence[0].key(), sequence[0].keyboardModifiers());
    // With two widgets in the chain, one more step in either direction leads back to the button.
    QVERIFY(button_->hasFocus());
    // The focus change uses up the Tab, so the window does not see it as a key press.
    QVERIFY(window_->keys.isEmpty());
    // Away from the focus no highlight shows.
    QVERIFY(!field_->hasSelectedText());
}

void tst_MaskedDigitField::focusReturnKeepsCursor_data()
{
    QTest::addColumn<bool>("otherWindow"); // leave by activating another window, else by clearFocus
    QTest::addColumn<QByteArray>("written"); // written while away; empty: nothing
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");
    QTest::addColumn<QString>("afterEscape"); // after typing 9 and Esc

    QTest::newRow("window activated again") << true << QByteArray() << "123" << Cur(1) << "123";
    QTest::newRow("focus set again") << false << QByteArray() << "123" << Cur(1) << "123";
    // The write moves the cursor to place 0 and sets the text to return to. After coming back, 9
    // gives "95_" and Esc must give "45_", not the "123" saved on first entering.
    QTest::newRow("text written while away") << false << QByteArray("45") << "45_" << Cur(0) << "45_";
}

void tst_MaskedDigitField::focusReturnKeepsCursor()
{
    QFETCH(bool, otherWindow);
    QFETCH(QByteArray, written);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);
    QFETCH(QString, afterEscape);

    Prepare("123", Cur(1));
    // A second top-level window. As a local it goes away at the end of the row, and it is shown
    // only in the row that needs it.
    QWidget other;
    if (otherWindow) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
        field_->clearFocus();
    }
    QVERIFY(!field_->hasFocus());
    QVERIFY(!field_->hasSelectedText());
    if (!written.isEmpty())
        field_->SetText(written.toStdString());
    // A write may set the cursor, but without the focus no place may be highlighted.
    QVERIFY(!field_->hasSelectedText());

    if (otherWindow) {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    } else {
        // A reason other than Tab or Backtab, so that the cursor is kept and not replaced by a
        // selection of everything.
        field_->setFocus(Qt::OtherFocusReason);
    }
    // After a window is activated, the focus can reach the widget a little later, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(field_->hasFocus());
    CheckShown(shown);
    QCOMPARE(Selected(), after);
    // In the rows without a write the cursor is on place 1, so the text goes to "193" and back to
    // "123".
    Press(QStringLiteral("9 Esc"));
    CheckShown(afterEscape);
}

void tst_MaskedDigitField::mouseClick_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<int>("position"); // the caret position clicked, 3 beyond the text
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");

    QTest::newRow("click on place 1 and type 0") << QByteArray("7") << 1 << "0" << "70_" << Cur(2);
    QTest::newRow("click on place 0 selects it") << QByteArray("7") << 0 << "" << "7__" << Cur(0);
    QTest::newRow("click beyond the text: end position") << QByteArray("123") << 3 << "" << "123" << End;
    QTest::newRow("click on place 2 and backspace") << QByteArray("123") << 2 << "Backspace" << "1_3" << Cur(1);
    // The field is entered by the click itself, so that is when "20_" is saved. The 3 gives "30_"
    // and Esc goes back.
    QTest::newRow("click, type, Esc returns the text at the click")
        << QByteArray("20") << 0 << "3 Esc" << "20_" << Cur(0);
}

void tst_MaskedDigitField::mouseClick()
{
    QFETCH(QByteArray, initial);
    QFETCH(int, position);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);

    // Prepare() is left out on purpose: the mouse press has to be what brings the focus.
    field_->SetText(initial.toStdString());
    // Caret x positions, measured while the field has no focus (the caret alone moves then).
    auto caretX = [this](int caret) {
        field_->setCursorPosition(caret);
        return CaretRect().center().x();
    };
    // A quarter of the way into the character is nearer to its left edge than to its right one, so
    // the click falls on the wanted caret position. With edges at 10 and 18 it clicks at 12.
    // Position 3 has no next character, so a point 20 pixels beyond it is taken.
    const int x = position < 3 ? caretX(position) + (caretX(position + 1) - caretX(position)) / 4
                               : caretX(3) + 20;
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(x, field_->height() / 2));
    QVERIFY(field_->hasFocus());
    Press(keys);
    CheckShown(shown);
    QCOMPARE(Selected(), after);
}

void tst_MaskedDigitField::mouseDragKeepsSelection()
{
    field_->SetText("123");
    field_->setCursorPosition(0);
    // Both end points are measured before the press, while moving the caret is still harmless. One
    // pixel to the right of the edge is within place 0.
    const QPoint from(CaretRect().center().x() + 1, field_->height() / 2);
    field_->setCursorPosition(3);
    const QPoint to(CaretRect().center().x() + 20, field_->height() / 2);
    QTest::mousePress(field_, Qt::LeftButton, {}, from);
    QTest::mouseMove(field_, to);
    QTest::mouseRelease(field_, Qt::LeftButton, {}, to);
    // The release must not turn the drag into a click, which would leave just one place selected.
    QCOMPARE(Selected(), All);
    Press(QStringLiteral("4"));
    CheckShown(QStringLiteral("4__"));
}

void tst_MaskedDigitField::middleClickPastesSelectionByPlace()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // X11 has a second clipboard for selected text; Windows and macOS do not, so the test is
    // skipped there.
    if (!clipboard->supportsSelection())
        QSKIP("this platform has no selection clipboard, so a middle click pastes nothing");
    // The two clipboards hold different texts, "keep" and "4a", so the result also shows which one
    // was read.
    clipboard->setText(QStringLiteral("4a"), QClipboard::Selection);
    field_->SetText("123");
    field_->setCursorPosition(0);
    const QPoint place0(CaretRect().center().x() + 1, field_->height() / 2);
    QTest::mouseClick(field_, Qt::MiddleButton, {}, place0);
    // The 4 goes to place 0, the letter turns place 1 blank and place 2 keeps its 3. The text goes
    // in by place from the one clicked and pushes nothing to the right.
    CheckShown(QStringLiteral("4_3"));
    QCOMPARE(Selected(), Cur(2));
}

void tst_MaskedDigitField::paste_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QPoint>("after");

    QTest::newRow("long text into a full selection") << QByteArray("789") << All << "12345" << "123" << QByteArray("123") << End;
    QTest::newRow("digit and letter from place 0") << QByteArray("123") << Cur(0) << "4a" << "4_3" << QByteArray("4 3") << Cur(2);
    QTest::newRow("short text into a full selection") << QByteArray("123") << All << "9" << "9__" << QByteArray("9  ") << Cur(1);
    QTest::newRow("from place 2 the rest is dropped") << QByteArray("123") << Cur(2) << "456" << "124" << QByteArray("124") << End;
    QTest::newRow("at the end position nothing changes") << QByteArray("123") << End << "9" << "123" << QByteArray("123") << End;
    // An empty text still replaces the selection: places 0 and 1 are blanked and the cursor goes
    // to the first of them.
    QTest::newRow("empty clipboard blanks the selection") << QByteArray("123") << Sel(0, 2) << "" << "__3" << QByteArray("  3") << Cur(0);
    QTest::newRow("empty clipboard on the cursor") << QByteArray("123") << Cur(1) << "" << "1_3" << QByteArray("1 3") << Cur(1);
    QTest::newRow("selection from its start whatever the caret") << QByteArray("123") << Sel(3, 1) << "5" << "15_" << QByteArray("15 ") << Cur(2);
    // Characters that are not digits take up a place as blanks and are not skipped: space and
    // minus use places 0 and 1, and the 1 lands on place 2.
    QTest::newRow("spaces and signs become blanks") << QByteArray("123") << All << " -1" << "__1" << QByteArray("  1") << End;
    QTest::newRow("decimal separators become blanks") << QByteArray("1") << All << "2.5" << "2_5" << QByteArray("2 5") << End;
    // Carriage return and line feed count as two characters, so the 7 lands on place 2.
    QTest::newRow("line break takes places") << QByteArray("123") << All << "\r\n7" << "__7" << QByteArray("  7") << End;
    QTest::newRow("non-ASCII digit is a blank") << QByteArray("123") << Cur(0) << "\u06645" << "_53" << QByteArray(" 53") << Cur(2);
    // The \U escape takes eight digits and leaves the 5 as a character of its own. QString stores
    // the first character as two units; counted by units, the 5 would land on place 2 instead of
    // place 1.
    QTest::newRow("character beyond 16 bits takes one place") << QByteArray("123") << Cur(0) << "\U0001F3005" << "_53" << QByteArray(" 53") << Cur(2);
    // The length 3 is given because the literal would otherwise end at its NUL. The 5 behind it
    // must not arrive, and the places after the 4 are blank because they were selected.
    QTest::newRow("text ends at a NUL") << QByteArray("123") << All << QString::fromUtf16(u"4\u00005", 3) << "4__" << QByteArray("4  ") << Cur(1);
}

void tst_MaskedDigitField::paste()
{
    QFETCH(QByteArray, initial);
    QFETCH(QPoint, selection);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(QByteArray, text);
    QFETCH(QPoint, after);

    QGuiApplication::clipboard()->setText(clipboard);
    Prepare(initial, selection);
    Press(QStringLiteral("Ctrl+V"));
    CheckShown(shown);
    QCOMPARE(field_->Text(), text.toStdString());
    QCOMPARE(Selected(), after);
    // Pasted letters turn blank in silence, unlike typed ones, which sound.
    QCOMPARE(beeps_->count(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void tst_MaskedDigitField::pasteRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("Ctrl+V") << "Ctrl+V";
    QTest::newRow("Shift+Insert") << "Shift+Ins";
    QTest::newRow("context menu") << "menu:edit-paste";
}

void tst_MaskedDigitField::pasteRequests()
{
    QFETCH(QString, request);

    QGuiApplication::clipboard()->setText(QStringLiteral("4a"));
    Prepare("123", Cur(0));
    Request(request);
    CheckShown(QStringLiteral("4_3"));
    QCOMPARE(Selected(), Cur(2));
    QVERIFY(errors_.empty());
}

// The failure is tried on the same three ways to paste, since each could reach the clipboard by
// its own path.
void tst_MaskedDigitField::clipboardFailure_data() { pasteRequests_data(); }

void tst_MaskedDigitField::clipboardFailure()
{
    QFETCH(QString, request);

    int reads = 0;
    // An empty optional stands for a clipboard that could not be read, as against an empty string,
    // which is a successful read that blanks the selection.
    MaskedDigitField::SetClipboardReader([&reads](QClipboard::Mode) -> std::optional<QString> {
        ++reads;
        return std::nullopt;
    });
    Prepare("123", Sel(0, 2));
    Request(request);

    // One request makes one attempt: it neither tries again nor reads a second time after the
    // failure.
    QCOMPARE(reads, 1);
    QCOMPARE(errors_.size(), std::size_t(1));
    try {
        std::rethrow_exception(errors_.front());
    } catch (const calc::Exception &e) {
        QCOMPARE(QString::fromStdString(e.Message()), QStringLiteral("Cannot open clipboard"));
        QCOMPARE(QString::fromLatin1(e.KindName()), QStringLiteral("Exception"));
    } catch (...) {
        QFAIL("the error is not of the application's kinds");
    }
    CheckShown(QStringLiteral("123"));
    // A failed read must come before any change. Otherwise the two selected places would already
    // be blank.
    QCOMPARE(Selected(), Sel(0, 2));
    QCOMPARE(beeps_->count(), 0);

    // The field works on once the clipboard opens again.
    MaskedDigitField::SetClipboardReader({});
    // Places 0 and 1 are still selected, so the 9 goes to place 0, place 1 turns blank and the 3
    // stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    Request(request);
    CheckShown(QStringLiteral("9_3"));
}

void tst_MaskedDigitField::pasteWhileAnotherProgramHoldsTheClipboard_data() { pasteRequests_data(); }

// The system's own clipboard, held open by another process: every paste request of the field ends
// with "Cannot open clipboard" and changes nothing; once the other program lets go, it pastes.
void tst_MaskedDigitField::pasteWhileAnotherProgramHoldsTheClipboard()
{
#ifndef _WIN32
    QSKIP("no program can hold the clipboard open on this platform's window system");
#else
    QFETCH(QString, request);
    // Has to be written before the other process opens the clipboard, since this program cannot
    // write to it afterwards.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    HeldClipboard held;
    QVERIFY2(held.Held(), "the other program could not open the clipboard");
    Prepare("123", Sel(0, 2));
    Request(request);

    QCOMPARE(errors_.size(), std::size_t(1));
    QCOMPARE(ApplicationErrorText(errors_.front()), QStringLiteral("Cannot open clipboard"));
    CheckShown(QStringLiteral("123"));
    QCOMPARE(Selected(), Sel(0, 2));

    // Released by hand and not at the end of the block, because the same request is repeated in
    // this test.
    held.Release();
    Request(request);
    CheckShown(QStringLiteral("9_3"));
    // Still the one error from the first attempt, so the second request went through without
    // reporting anything.
    QCOMPARE(errors_.size(), std::size_t(1));
#endif
}

void tst_MaskedDigitField::copyAndCut_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("clipboard"); // "keep": left as it was
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");

    // What is copied is the shown text: the program wrote a space, and the clipboard gets an
    // underscore.
    QTest::newRow("copy shows blanks as underscores") << QByteArray("1 3") << All << "Ctrl+C" << "1_3" << "1_3" << All;
    QTest::newRow("copy of the cursor character") << QByteArray("123") << Cur(1) << "Ctrl+C" << "2" << "123" << Cur(1);
    QTest::newRow("Ctrl+Insert copies") << QByteArray("123") << Sel(3, 1) << "Ctrl+Ins" << "23" << "123" << Sel(3, 1);
    // Nothing is selected at the end position, so the copy must leave the clipboard alone and not
    // empty it.
    QTest::newRow("copy at the end position keeps the clipboard") << QByteArray("123") << End << "Ctrl+C" << "keep" << "123" << End;
    QTest::newRow("cut blanks the selection in place") << QByteArray("123") << Sel(1, 3) << "Ctrl+X" << "23" << "1__" << Cur(1);
    QTest::newRow("Shift+Delete cuts the cursor character") << QByteArray("123") << Cur(0) << "Shift+Del" << "1" << "_23" << Cur(0);
    QTest::newRow("cut at the end position changes nothing") << QByteArray("123") << End << "Ctrl+X" << "keep" << "123" << End;
    QTest::newRow("context menu copy") << QByteArray("12") << Sel(2, 0) << "menu:edit-copy" << "12" << "12_" << Sel(2, 0);
    // The cut places turn blank and the 3 stays on place 2; a plain QLineEdit would close the gap
    // and leave "3".
    QTest::newRow("context menu cut") << QByteArray("123") << Sel(0, 2) << "menu:edit-cut" << "12" << "__3" << Cur(0);
}

void tst_MaskedDigitField::copyAndCut()
{
    QFETCH(QByteArray, initial);
    QFETCH(QPoint, selection);
    QFETCH(QString, request);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);

    Prepare(initial, selection);
    Request(request);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    CheckShown(shown);
    QCOMPARE(Selected(), after);
    QCOMPARE(beeps_->count(), 0);
}

void tst_MaskedDigitField::copyAndCutWhileAnotherProgramHoldsTheClipboard_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("shownAfterwards"); // once the clipboard is free again
    QTest::newRow("Ctrl+C") << "Ctrl+C" << "123";
    QTest::newRow("Ctrl+X") << "Ctrl+X" << "__3";
    QTest::newRow("Shift+Delete") << "Shift+Del" << "__3";
    QTest::newRow("context menu copy") << "menu:edit-copy" << "123";
    QTest::newRow("context menu cut") << "menu:edit-cut" << "__3";
}

// The system's own clipboard, held open by another process: a copy or cut ends with "Cannot open
// clipboard", the clipboard keeps what it held, and a cut blanks nothing; once the other program
// lets go, it goes through. The field stays a plain widget of its window, never a native window.
void tst_MaskedDigitField::copyAndCutWhileAnotherProgramHoldsTheClipboard()
{
#ifndef _WIN32
    QSKIP("no program can hold the clipboard open on this platform's window system");
#else
    QFETCH(QString, request);
    QFETCH(QString, shownAfterwards);
    // Done before the clipboard is held, so that the hold covers the request alone.
    Prepare("123", Sel(0, 2));
    {
        // The inner block sets how long the clipboard is held: it is let go when this object is
        // destroyed.
        HeldClipboard held;
        QVERIFY2(held.Held(), "the other program could not open the clipboard");
        Request(request);
        QCOMPARE(errors_.size(), std::size_t(1));
        QCOMPARE(ApplicationErrorText(errors_.front()), QStringLiteral("Cannot open clipboard"));
        // A cut has to store the text first and blank afterwards. In the other order a failed copy
        // would lose the digits.
        CheckShown(QStringLiteral("123"));
        QCOMPARE(Selected(), Sel(0, 2));
    }
    // Read after the block, once the clipboard can be opened again. It still holds the text from
    // init(), so the failed attempt did not empty it.
    QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("keep"));

    Request(request);
    QCOMPARE(errors_.size(), std::size_t(1));
    // Copy and cut put the same text there; they differ in what the field shows afterwards.
    QCOMPARE(testsupport::SystemClipboardText(), QStringLiteral("12"));
    CheckShown(shownAfterwards);
    // Asking a child widget for its winId() makes it a native window, which is an easy mistake
    // when a clipboard call wants a window handle.
    QVERIFY2(!field_->testAttribute(Qt::WA_NativeWindow), "the field was made a native window");
#endif
}

void tst_MaskedDigitField::contextMenu_data()
{
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("request"); // empty: only look at the menu
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");
    // Whether there is a place to act on: true for a selection or a cursor, false at the end
    // position.
    QTest::addColumn<bool>("editsEnabled"); // cut, copy and delete

    QTest::newRow("entries with a selection") << Sel(0, 2) << "" << "123" << Sel(0, 2) << true;
    QTest::newRow("entries at the end position") << End << "" << "123" << End << false;
    QTest::newRow("delete blanks a selection") << Sel(0, 2) << "menu:edit-delete" << "__3" << Cur(0) << true;
    QTest::newRow("delete blanks the cursor") << Cur(1) << "menu:edit-delete" << "1_3" << Cur(1) << true;
    QTest::newRow("select all") << Cur(1) << "menu:select-all" << "123" << All << true;
}

void tst_MaskedDigitField::contextMenu()
{
    QFETCH(QPoint, selection);
    QFETCH(QString, request);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);
    QFETCH(bool, editsEnabled);

    Prepare("123", selection);
    QMenu *menu = OpenContextMenu();
    QVERIFY(menu);
    QStringList names;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        names << action->objectName();
        // The field keeps no undo steps, so the entries a QLineEdit menu normally has for them
        // must be gone.
        QVERIFY2(!action->text().contains(QLatin1String("Undo")), qPrintable(action->text()));
        QVERIFY2(!action->text().contains(QLatin1String("Redo")), qPrintable(action->text()));
    }
    // Checks the order as well as the set of entries, and that no further entry has come in.
    QCOMPARE(names, QStringList({"edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"}));
    for (const char *name : {"edit-cut", "edit-copy", "edit-delete"})
        QCOMPARE(menu->findChild<QAction *>(QLatin1String(name))->isEnabled(), editsEnabled);
    menu->close();
    // The menu has to be gone before Request() opens one of its own, since that is found as the
    // active popup.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Looking at the menu and closing it without a choice must leave the cursor or selection as it
    // was.
    QCOMPARE(Selected(), selection);

    if (!request.isEmpty())
        Request(request);
    CheckShown(shown);
    QCOMPARE(Selected(), after);
}

void tst_MaskedDigitField::inputMethod_data()
{
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QPoint>("after");
    QTest::addColumn<int>("beeps");

    QTest::newRow("committed digit") << Cur(1) << "" << "5" << "153" << Cur(2) << 0;
    // A commit is taken character by character as if typed: 9, 8 and 7 fill the places and the 6
    // is dropped at the end position without a sound.
    QTest::newRow("committed digits fill places") << All << "" << "9876" << "987" << End << 0;
    // The 4 replaces the selection and moves the cursor to place 1, where the x is refused with
    // one sound and changes nothing.
    QTest::newRow("committed mixed text") << All << "" << "4x" << "4__" << Cur(1) << 1;
    QTest::newRow("committed fullwidth digit refused") << Cur(0) << "" << "\uFF15" << "123" << Cur(0) << 1;
    // Text still being composed is not part of the field's text, so the digit under the cursor
    // stays.
    QTest::newRow("composition alone changes nothing") << Cur(0) << "5" << "" << "123" << Cur(0) << 0;
}

void tst_MaskedDigitField::inputMethod()
{
    QFETCH(QPoint, selection);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, shown);
    QFETCH(QPoint, after);
    QFETCH(int, beeps);

    Prepare("123", selection);
    QInputMethodEvent event(preedit, {});
    // The constructor takes only the text being composed. The committed text is set separately,
    // and in the rows with a digit to commit it is what counts.
    event.setCommitString(commit);
    QApplication::sendEvent(field_, &event);
    CheckShown(shown);
    QCOMPARE(Selected(), after);
    QCOMPARE(beeps_->count(), beeps);
}

void tst_MaskedDigitField::otherPathsKeepThreePlaces_data()
{
    QTest::addColumn<QPoint>("selection");
    // Each row carries its call as a function, so that methods of QLineEdit that no key reaches
    // can share one test body.
    QTest::addColumn<FieldOperation>("operation");
    QTest::addColumn<QString>("shown");

    QTest::newRow("insert of letters refused")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->insert("ab"); }) << "123";
    // Place 1 is selected, so the insert swaps one character for another and the length stays
    // three.
    QTest::newRow("insert of a digit replaces the selection")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->insert("9"); }) << "193";
    // Nothing is selected at the end, so the insert would make four characters.
    QTest::newRow("insert beyond three places refused")
        << End << FieldOperation([](MaskedDigitField *f) { f->insert("4"); }) << "123";
    // QLineEdit would remove the two characters and leave "3". The field's own Delete key blanks
    // them instead, so this path has to be refused.
    QTest::newRow("box delete of a selection refused")
        << Sel(0, 2) << FieldOperation([](MaskedDigitField *f) { f->del(); }) << "123";
    QTest::newRow("box backspace refused")
        << End << FieldOperation([](MaskedDigitField *f) { f->backspace(); }) << "123";
    QTest::newRow("box cut refused")
        << All << FieldOperation([](MaskedDigitField *f) { f->cut(); }) << "123";
    QTest::newRow("box paste of letters refused") << All << FieldOperation([](MaskedDigitField *f) {
        QGuiApplication::clipboard()->setText("abc");
        f->paste();
    }) << "123";
    // The typed text must stay through undo and redo. A step back in QLineEdit could bring up a
    // text the field's own rules did not make.
    QTest::newRow("box undo after typing has no step") << All << FieldOperation([](MaskedDigitField *f) {
        QTest::keyClicks(f, "45");
        QVERIFY(!f->isUndoAvailable());
        f->undo();
        f->redo();
    }) << "45_";
    QTest::newRow("box undo after an accepted insert has no step") << Cur(0) << FieldOperation([](MaskedDigitField *f) {
        f->insert("8");
        QVERIFY(!f->isUndoAvailable());
        f->undo();
    }) << "823";
    // The drop event is sent directly, past the check of acceptDrops(), so the field has to refuse
    // the text itself too.
    QTest::newRow("drop of text refused") << Cur(0) << FieldOperation([](MaskedDigitField *f) {
        QVERIFY(!f->acceptDrops());
        QMimeData mime;
        mime.setText("ab");
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f, &drop);
    }) << "123";
    QTest::newRow("clear reads as three spaces")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->clear(); }) << "___";
    // A caller who knows the field just as a QLineEdit gets the same masking: the space shows as
    // an underscore, and longer or empty texts are cut or padded to three places.
    QTest::newRow("setText from outside follows the Text setter")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->setText("4 5"); }) << "4_5";
    QTest::newRow("setText of a long value")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->setText("98765"); }) << "987";
    QTest::newRow("setText of nothing")
        << Cur(1) << FieldOperation([](MaskedDigitField *f) { f->setText(""); }) << "___";
}

void tst_MaskedDigitField::otherPathsKeepThreePlaces()
{
    QFETCH(QPoint, selection);
    QFETCH(FieldOperation, operation);
    QFETCH(QString, shown);

    Prepare("123", selection);
    operation(field_);
    CheckShown(shown);
    QCOMPARE(field_->ShownText().size(), 3);
    // Whatever happened, the field goes on by its own rules.
    Press(QStringLiteral("Home 6"));
    // Home and a digit change place 0 alone, so the rest must be what the operation left: "4_5"
    // becomes "6_5".
    CheckShown(QStringLiteral("6") + shown.mid(1));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_MaskedDigitField)
#include "tst_maskeddigitfield.moc"
