// The masked digit field's editing rules on their own, as the desktop field and the web page both
// use them: what each key, paste, cut, focus and edit of the box does to the shown text, the
// selection, the saved text and the modified mark, and which keys the field takes from the window.
#include "MaskedEdit.h"
#include "TestSupport.h"

#include <QTest>

using calc::MaskedEdit;
using Key = MaskedEdit::Key;
using Selection = MaskedEdit::Selection;

// QTest carries the column values of a data row through Qt's meta-type system, so Selection has to
// be known there before addColumn and QFETCH can name it. The macro must stand at global scope,
// outside the namespaces below.
Q_DECLARE_METATYPE(Selection)

namespace calc {
// How QCOMPARE prints a selection: {anchor,caret}.
char *toString(const MaskedEdit::Selection &s)
{
    // QTest::toString allocates the text with new[], and QCOMPARE, which finds this overload
    // through the argument's namespace, frees it with delete[]. A pointer to a local or static
    // buffer would not do here.
    return QTest::toString(QString("{%1,%2}").arg(s.anchor).arg(s.caret));
}
} // namespace calc

namespace {

// The cursor is a selection that covers exactly one place. Rows name it through MaskedEdit::Cursor
// and so do not spell out which end holds the caret.
Selection Cur(int place) { return MaskedEdit::Cursor(place); }
// Three places, 0 to 2, have four positions, 0 to 3. At position 3 both ends meet behind the last
// place, so nothing is under the caret: typing and Delete change nothing there, while Backspace
// still blanks place 2.
const Selection End{3, 3};
// The anchor is at the left and the caret at the right, so Shift+Left takes places off the right
// end: {0,3} becomes {0,2}.
const Selection All{0, 3};
Selection Sel(int anchor, int caret) { return {anchor, caret}; }

// The model counts whole characters, while a QString holds 16-bit units. A character such as
// U+1F300 is two units in the QString but one element here, and so takes one place when pasted.
std::u32string CodePoints(const QString &text)
{
    // Held in a variable so that begin and end belong to the same list. Two calls of toUcs4 would
    // give iterators into two different temporaries.
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
}

// Runs operations separated by spaces on the model and returns how many characters it refused:
//   one character         types it (a key that types that character); "\s" types a space
//   Left, Shift+Left, ... a key by its name: Left Right Home End Up Down Del Backspace Esc Enter
//   paste:TEXT            pastes TEXT ("\s" stands for a space)
//   cut, all              cuts, selects all
//   tab, click:N          the focus arrives by the keyboard, or by a click at position N
int Run(MaskedEdit &edit, const QString &operations)
{
    // Only keys that rows press by name are listed. Tab, copy, cut and paste as keys appear only
    // in the claims rows, which build their KeyPress from the enum directly.
    static const QHash<QString, Key> names{
        {"Left", Key::left}, {"Right", Key::right}, {"Home", Key::home}, {"End", Key::end},
        {"Up", Key::up},     {"Down", Key::down},   {"Del", Key::del},   {"Backspace", Key::backspace},
        {"Esc", Key::escape}, {"Enter", Key::enter},
    };
    // Counts only what Press returns. Characters that a paste turns into blanks are not added, so
    // a row with "paste:" says nothing about refusals.
    int refused = 0;
    // A token cannot hold a real space because spaces separate tokens, hence "\s". Skipping empty
    // parts makes an empty string a run of no operations. The token is a copy because the Shift
    // prefix is cut off it below.
    for (QString token : operations.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith("paste:")) {
            // "paste:" is six characters long, so mid(6) is the text after it. With nothing behind
            // the colon this pastes an empty text, which still blanks a selection.
            edit.Paste(CodePoints(token.mid(6).replace("\\s", " ")));
        } else if (token == "cut") {
            // The returned text is dropped here; copyAndCut checks it.
            edit.Cut();
        } else if (token == "all") {
            edit.SelectAll();
        } else if (token == "tab") {
            edit.FocusIn(MaskedEdit::FocusReason::keyboard);
        } else if (token.startsWith("click:")) {
            const int position = token.mid(6).toInt();
            // The order is that of a real click: the focus arrives, the box puts a bare caret at
            // the position, then the button is released. Taking focus by mouse leaves the
            // selection alone, so the Select that follows decides where the caret is.
            edit.FocusIn(MaskedEdit::FocusReason::mouse);
            edit.Select({position, position});
            // The release turns the bare caret into the cursor on that place: click:1 selects
            // {1,1} and ends as Cur(1). At position 3 there is no place to cover, so it stays
            // {3,3}.
            edit.MouseRelease();
        } else if (token.toUcs4().size() == 1 || token == "\\s") {
            // Counting code points rather than QChars lets a character beyond 16 bits count as one
            // typed key. "\s" is two characters long and needs its own test.
            const MaskedEdit::KeyPress key{Key::character};
            // A field that does not claim a key never gets to see it, so typing is only meaningful
            // if this holds. The check is qFatal because QVERIFY returns without a value, which a
            // function returning int cannot do.
            if (!edit.Claims(key))
                qFatal("a typing key was not claimed");
            refused += edit.Press(key, CodePoints(token == "\\s" ? QString(" ") : token));
        } else {
            // Named keys are pressed without asking Claims. Rows can therefore show that plain
            // Enter changes nothing in the field, although Claims leaves that key to the window.
            MaskedEdit::KeyPress key;
            key.shift = token.startsWith("Shift+");
            if (key.shift)
                token = token.mid(6);
            // QHash::value gives a default Key for an unknown name, so a misspelt operation would
            // press some real key and the row might still pass. Stopping the run makes the mistake
            // visible.
            if (!names.contains(token))
                qFatal("unknown operation %s", qPrintable(token));
            key.key = names.value(token);
            refused += edit.Press(key);
        }
    }
    return refused;
}

// A field showing the value's text, entered by Tab (so that Esc returns to it), with a selection.
MaskedEdit Prepared(const QByteArray &value, Selection selection)
{
    MaskedEdit edit;
    // Writing the text also makes it the saved text and puts the cursor on place 0.
    edit.SetText(value.toStdString());
    edit.FocusIn(MaskedEdit::FocusReason::keyboard);
    // Has to come last, because focus by the keyboard selects everything and would replace the
    // row's selection. Select keeps a bare caret such as {1,1} as it is; only MouseRelease turns
    // it into the cursor.
    edit.Select(selection);
    return edit;
}

// Turns the shown bytes into a QString one for one, so that results compare directly with the
// QString columns and differences print readably.
QString Shown(const MaskedEdit &edit) { return QString::fromLatin1(edit.Shown().c_str()); }

} // namespace

// QTest finds the private slots through the meta-object. A slot ending in _data fills a table, and
// the slot of the same name without that ending runs once for each row. The class has no fields
// and each run builds its own MaskedEdit, so rows and tests can be added, removed or reordered
// freely.
class TestMaskedEdit : public QObject {
    Q_OBJECT
private slots:
    // Looks at a field that has had neither SetText nor FocusIn. It also shows the two forms of a
    // blank: an underscore in Shown and a space in Text, so an empty field reads as three spaces
    // and not as an empty string.
    void freshField()
    {
        const MaskedEdit edit;
        QCOMPARE(edit.Shown(), std::string("___"));
        QCOMPARE(edit.Text(), std::string("   "));
        QCOMPARE(edit.Selected(), Cur(0));
        QVERIFY(!edit.Modified());
    }

    // "value" is what the program writes, "shown" has underscores for blanks, and "text" is what
    // is read back with spaces. For example "4 5" is shown as "4_5" and read as "4 5", while "1"
    // comes back padded as "1  ".
    void setText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("one digit padded with blanks") << QByteArray("1") << "1__" << QByteArray("1  ");
        QTest::newRow("stored text with trailing spaces") << QByteArray("20 ") << "20_" << QByteArray("20 ");
        QTest::newRow("empty reads as three spaces") << QByteArray("") << "___" << QByteArray("   ");
        QTest::newRow("longer value cut after three") << QByteArray("12345") << "123" << QByteArray("123");
        QTest::newRow("space between digits") << QByteArray("4 5") << "4_5" << QByteArray("4 5");
        QTest::newRow("digit only in the middle") << QByteArray(" 5") << "_5_" << QByteArray(" 5 ");
        // Only the space character becomes a blank. Any other character written by the program is
        // shown and read back unchanged, so SetText, unlike typing, can put in something that is
        // neither digit nor blank.
        QTest::newRow("tab is no space: kept") << QByteArray("\t1") << "\t1_" << QByteArray("\t1 ");
    }
    void setText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, shown);
        QFETCH(QByteArray, text);

        // Written over a field that was edited and has its caret elsewhere.
        MaskedEdit edit = Prepared("987", End);
        // Leaves "98_" and a modified field. No row shows that text, so SetText has a real change
        // to make each time and must return true.
        Run(edit, "Backspace");
        QVERIFY(edit.SetText(value.toStdString()));
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Text(), text.toStdString());
        QCOMPARE(edit.Selected(), Cur(0));
        QCOMPARE(edit.Saved(), edit.Shown()); // Esc now returns to what was written
    }

    // Each value comes out as the shown text "52_", which is what the field already holds after
    // the typing below. The comparison is thus made on the shown form and not on the bytes passed
    // in.
    void setTextOfTheSameShownTextChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("same digits") << QByteArray("52");
        QTest::newRow("spaces written onto blanks") << QByteArray("52 ");
        QTest::newRow("blank written as itself") << QByteArray("52_");
    }
    void setTextOfTheSameShownTextChangesNothing()
    {
        QFETCH(QByteArray, value);
        MaskedEdit edit = Prepared("12", Cur(0));
        // "12_" with the cursor on place 0 becomes "52_" with the cursor on place 1, modified,
        // while the saved text is still "12_". All four must survive the write that follows.
        Run(edit, "5");
        // False means nothing was written. A program that writes back the value it has just read
        // therefore does not move the user's cursor or take away what Esc returns to.
        QVERIFY(!edit.SetText(value.toStdString()));
        QCOMPARE(Shown(edit), QString("52_"));
        QCOMPARE(edit.Selected(), Cur(1));
        QVERIFY(edit.Modified());
        QCOMPARE(edit.Saved(), std::string("12_"));
    }

    // Each row starts from the initial text and selection, runs the keys and gives the shown text,
    // the final selection and the number of refused characters. Places past the end of the initial
    // text start as blanks, so "7" is "7__".
    void keys_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Selection>("after");
        QTest::addColumn<int>("refused");

        // Typing replaces in place and never shifts.
        QTest::newRow("digit into a full selection") << QByteArray("7") << All << "5" << "5__" << Cur(1) << 0;
        QTest::newRow("digit replaces the cursor") << QByteArray("123") << Cur(1) << "9" << "193" << Cur(2) << 0;
        QTest::newRow("digit on place 2 ends at the end") << QByteArray("12") << Cur(2) << "0" << "120" << End << 0;
        // The full selection is blanked by the 1, giving "1__", then "12_", then "123" with the
        // caret at the end. The 4 finds no place, and this does not count as a refusal.
        QTest::newRow("four digits: the fourth changes nothing") << QByteArray("987") << All << "1 2 3 4" << "123" << End << 0;
        QTest::newRow("digit at the end position: nothing, silently") << QByteArray("123") << End << "5" << "123" << End << 0;
        // {1,3} is blanked first, giving "1__", and the 9 goes onto the selection's first place:
        // "19_". Place 2 stays blank, since nothing moves up to fill it.
        QTest::newRow("digit over two places blanks both first") << QByteArray("123") << Sel(1, 3) << "9" << "19_" << Cur(2) << 0;
        // A bare caret has no place selected, yet typing acts on the place to its right, just as
        // the cursor there would.
        QTest::newRow("digit with the caret alone on a place") << QByteArray("123") << Sel(1, 1) << "7" << "173" << Cur(2) << 0;
        QTest::newRow("one place selected leftwards is the cursor") << QByteArray("123") << Sel(0, 1) << "7" << "723" << Cur(1) << 0;

        // Refused characters: nothing changes but a wider selection, which is blanked all the same.
        QTest::newRow("letter into a full selection blanks it") << QByteArray("7") << All << "a" << "___" << Cur(0) << 1;
        QTest::newRow("full stop on the cursor") << QByteArray("2") << Cur(1) << "." << "2__" << Cur(1) << 1;
        QTest::newRow("comma on the cursor") << QByteArray("2") << Cur(1) << "," << "2__" << Cur(1) << 1;
        QTest::newRow("space") << QByteArray("123") << Cur(0) << "\\s" << "123" << Cur(0) << 1;
        QTest::newRow("minus sign") << QByteArray("123") << Cur(2) << "-" << "123" << Cur(2) << 1;
        // The underscore is how a blank is shown, but it cannot be typed; Delete and Backspace are
        // the keys that make blanks.
        QTest::newRow("the blank itself") << QByteArray("123") << Cur(2) << "_" << "123" << Cur(2) << 1;
        QTest::newRow("Arabic-Indic digit three") << QByteArray("123") << Cur(0) << "\u0663" << "123" << Cur(0) << 1;
        QTest::newRow("fullwidth five") << QByteArray("123") << Cur(0) << "\uFF15" << "123" << Cur(0) << 1;
        // At the end position there is no place to put a character in, so it is dropped before the
        // question of refusing it arises and the count stays 0, as for a digit.
        QTest::newRow("letter at the end position is silent") << QByteArray("123") << End << "x" << "123" << End << 0;
        // The q blanks the selection and leaves the cursor on place 0, so the 4 that follows lands
        // there. The one refusal is the q.
        QTest::newRow("letter then digit") << QByteArray("7") << All << "q 4" << "4__" << Cur(1) << 1;

        // Delete and Backspace blank in place.
        QTest::newRow("delete on place 0") << QByteArray("123") << Cur(0) << "Del" << "_23" << Cur(0) << 0;
        // Delete blanks the place but does not step on, so the keys need a Right between them.
        QTest::newRow("delete every place") << QByteArray("123") << Cur(0) << "Del Right Del Right Del" << "___" << Cur(2) << 0;
        QTest::newRow("delete at the end position") << QByteArray("123") << End << "Del" << "123" << End << 0;
        QTest::newRow("delete with the caret alone on place 1") << QByteArray("123") << Sel(1, 1) << "Del" << "1_3" << Cur(1) << 0;
        QTest::newRow("delete of two places") << QByteArray("123") << Sel(3, 1) << "Del" << "1__" << Cur(1) << 0;
        QTest::newRow("backspace on place 0") << QByteArray("123") << Cur(0) << "Backspace" << "123" << Cur(0) << 0;
        QTest::newRow("backspace at the end position") << QByteArray("123") << End << "Backspace" << "12_" << Cur(2) << 0;
        // Backspace on the cursor leaves the place under it alone, blanks the one before it and
        // moves there: the 3 stays and the 2 goes.
        QTest::newRow("backspace on place 2 blanks place 1") << QByteArray("123") << Cur(2) << "Backspace" << "1_3" << Cur(1) << 0;
        QTest::newRow("backspace twice from the end") << QByteArray("123") << End << "Backspace Backspace" << "1__" << Cur(1) << 0;
        QTest::newRow("backspace of a full selection acts as delete") << QByteArray("123") << All << "Backspace" << "___" << Cur(0) << 0;
        // Place 1 selected with the caret at its right is not the cursor on place 1. Backspace
        // blanks the selected place itself, where from the cursor it would have blanked place 0.
        QTest::newRow("backspace with one place selected rightwards") << QByteArray("123") << Sel(1, 2) << "Backspace" << "1_3" << Cur(1) << 0;

        // Moving the cursor.
        QTest::newRow("left from the end onto place 2") << QByteArray("123") << End << "Left" << "123" << Cur(2) << 0;
        QTest::newRow("left at place 0 stays") << QByteArray("123") << Cur(0) << "Left" << "123" << Cur(0) << 0;
        QTest::newRow("right from place 2 to the end") << QByteArray("123") << Cur(2) << "Right" << "123" << End << 0;
        QTest::newRow("right at the end stays") << QByteArray("123") << End << "Right" << "123" << End << 0;
        QTest::newRow("right from a bare caret on place 0") << QByteArray("123") << Sel(0, 0) << "Right" << "123" << Cur(1) << 0;
        QTest::newRow("home") << QByteArray("123") << End << "Home" << "123" << Cur(0) << 0;
        QTest::newRow("end") << QByteArray("123") << Cur(0) << "End" << "123" << End << 0;
        QTest::newRow("up, down and enter do nothing") << QByteArray("123") << Cur(1) << "Up Down Enter" << "123" << Cur(1) << 0;
        // Without Shift, an arrow key only ends a wider selection, on the place at its caret's
        // end, and takes no further step. Here the caret is behind place 2, so the cursor lands on
        // place 2.
        QTest::newRow("left ends a selection at its caret end (right)") << QByteArray("123") << All << "Left" << "123" << Cur(2) << 0;
        QTest::newRow("left ends a selection at its caret end (left)") << QByteArray("123") << Sel(3, 0) << "Left" << "123" << Cur(0) << 0;
        QTest::newRow("right ends a selection at its caret end") << QByteArray("123") << Sel(0, 2) << "Right" << "123" << Cur(1) << 0;
        QTest::newRow("home ends a selection") << QByteArray("123") << Sel(1, 3) << "Home" << "123" << Cur(0) << 0;
        QTest::newRow("end ends a selection") << QByteArray("123") << Sel(2, 0) << "End" << "123" << End << 0;

        // Shift grows and shrinks the selection at its caret's end, the cursor counting as one place.
        QTest::newRow("shift+right grows the cursor") << QByteArray("123") << Cur(1) << "Shift+Right" << "123" << Sel(1, 3) << 0;
        // The anchor goes to the far side of the cursor's place so that this place stays selected:
        // growing left from place 1 gives {2,0}, and growing right, in the row above, gives {1,3}.
        QTest::newRow("shift+left grows the cursor") << QByteArray("123") << Cur(1) << "Shift+Left" << "123" << Sel(2, 0) << 0;
        QTest::newRow("shift+left at place 0 keeps the cursor") << QByteArray("123") << Cur(0) << "Shift+Left" << "123" << Cur(0) << 0;
        QTest::newRow("shift+left from the end selects place 2") << QByteArray("123") << End << "Shift+Left" << "123" << Cur(2) << 0;
        QTest::newRow("shift+home from the end") << QByteArray("123") << End << "Shift+Home" << "123" << Sel(3, 0) << 0;
        QTest::newRow("shift+end from place 0") << QByteArray("123") << Cur(0) << "Shift+End" << "123" << All << 0;
        QTest::newRow("shift+left shrinks a selection") << QByteArray("123") << All << "Shift+Left" << "123" << Sel(0, 2) << 0;
        // {0,3} shrinks to {0,2} and then to place 0 alone, which is turned into the cursor.
        QTest::newRow("shrunk to one place it is the cursor") << QByteArray("123") << All << "Shift+Left Shift+Left" << "123" << Cur(0) << 0;
        QTest::newRow("shift back and forth returns") << QByteArray("123") << Cur(1) << "Shift+Right Shift+Left" << "123" << Cur(1) << 0;
        // The selection {0,2} is blanked to "__3" before the 7 goes in, so the 2 is lost as well.
        QTest::newRow("grown selection then digit") << QByteArray("123") << Cur(0) << "Shift+Right 7" << "7_3" << Cur(1) << 0;
    }
    void keys()
    {
        QFETCH(QByteArray, initial);
        QFETCH(Selection, selection);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(Selection, after);
        QFETCH(int, refused);

        MaskedEdit edit = Prepared(initial, selection);
        // This call performs the operations, so it must come before the checks of text and
        // selection.
        QCOMPARE(Run(edit, keys), refused);
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
    }

    // The key travels as an int, since the enum has no meta-type declared here, and is cast back
    // in the test. In these rows the modified mark changes the answer for Esc alone; Tab is given
    // up even after an edit.
    void claims_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("modifiers"); // any of "s", "c", "a"
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("claimed");

        QTest::newRow("Enter goes to the window's button") << int(Key::enter) << "" << false << false;
        QTest::newRow("Shift+Enter stays in the field") << int(Key::enter) << "s" << false << true;
        QTest::newRow("Ctrl+Enter stays in the field") << int(Key::enter) << "c" << false << true;
        QTest::newRow("Alt+Enter goes to the window") << int(Key::enter) << "a" << false << false;
        QTest::newRow("Tab moves the focus") << int(Key::tab) << "" << true << false;
        QTest::newRow("Shift+Tab moves the focus") << int(Key::tab) << "s" << true << false;
        QTest::newRow("Esc with nothing modified goes to the window") << int(Key::escape) << "" << false << false;
        QTest::newRow("Esc after an edit stays") << int(Key::escape) << "" << true << true;
        // Alt outweighs the modified mark: the same key without Alt, in the row above, stays in
        // the field.
        QTest::newRow("Alt+Esc goes to the window even after an edit") << int(Key::escape) << "a" << true << false;
        QTest::newRow("Left") << int(Key::left) << "" << false << true;
        QTest::newRow("Alt+Left goes to the window") << int(Key::left) << "a" << false << false;
        QTest::newRow("Up does nothing, in the field") << int(Key::up) << "" << false << true;
        QTest::newRow("Delete") << int(Key::del) << "" << false << true;
        QTest::newRow("Backspace") << int(Key::backspace) << "" << false << true;
        QTest::newRow("copy") << int(Key::copy) << "c" << false << true;
        QTest::newRow("cut") << int(Key::cut) << "s" << false << true;
        QTest::newRow("paste") << int(Key::paste) << "c" << false << true;
        QTest::newRow("a character, refused or not") << int(Key::character) << "" << false << true;
        QTest::newRow("Alt with a character goes to the window") << int(Key::character) << "a" << false << false;
        QTest::newRow("a key that types nothing") << int(Key::other) << "" << false << false;
    }
    void claims()
    {
        QFETCH(int, key);
        QFETCH(QString, modifiers);
        QFETCH(bool, modified);
        QFETCH(bool, claimed);

        MaskedEdit edit = Prepared("123", Cur(1));
        // The mark cannot be set directly, so a digit is typed. The check that follows makes sure
        // the row starts in the state it names.
        if (modified)
            Run(edit, "5");
        QCOMPARE(edit.Modified(), modified);
        // The fields are filled by position, in the order key, shift, control, alt. Reordering the
        // members of KeyPress would silently swap the modifiers.
        const MaskedEdit::KeyPress press{static_cast<Key>(key), modifiers.contains('s'), modifiers.contains('c'),
                                         modifiers.contains('a')};
        QCOMPARE(edit.Claims(press), claimed);
    }

    // The initial text is entered by Tab with everything selected, so the first character typed
    // blanks it. Esc clears the modified mark in every row, which is why a second Esc is left to
    // the window.
    void escape_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("operations"); // after entering by Tab
        QTest::addColumn<QString>("shown");      // after Esc
        QTest::addColumn<Selection>("after");
        QTest::addColumn<bool>("claimedAgain"); // a second Esc would stay in the field

        QTest::newRow("typed digit undone, cursor on place 0") << QByteArray("7") << "5" << "7__" << Cur(0) << false;
        // From "7__" the field goes to "1__", "12_", back to "1__", the cursor moves to place 0
        // and Del leaves "___". Esc returns to the saved text in one step; there is no undo by
        // single edits.
        QTest::newRow("several edits undone at once") << QByteArray("7") << "1 2 Backspace Left Del" << "7__" << Cur(0) << false;
        // The field is modified, so it claims Esc, but its text already equals the saved one. Only
        // the mark is cleared and the cursor stays on place 1 where typing left it.
        QTest::newRow("same text typed again: the cursor stays") << QByteArray("7") << "7" << "7__" << Cur(1) << false;
        QTest::newRow("cut undone") << QByteArray("123") << "cut" << "123" << Cur(0) << false;
        QTest::newRow("refused letter over a selection undone") << QByteArray("7") << "a" << "7__" << Cur(0) << false;
        // The 5 gives "5__" and a modified field, and the paste from place 1 gives "542" and makes
        // that the saved text. The mark from the 5 remains, so Esc is still claimed, but it finds
        // nothing to take back.
        QTest::newRow("paste after an edit is kept") << QByteArray("7") << "5 paste:42" << "542" << End << false;
        // The click's focus saves "5__", the 9 makes "59_", and Esc goes back to "5__" rather than
        // to the "7__" the field began with.
        QTest::newRow("a click's focus takes the text to return to") << QByteArray("7") << "5 click:1 9" << "5__" << Cur(0) << false;
    }
    void escape()
    {
        QFETCH(QByteArray, initial);
        QFETCH(QString, operations);
        QFETCH(QString, shown);
        QFETCH(Selection, after);
        QFETCH(bool, claimedAgain);

        MaskedEdit edit = Prepared(initial, All);
        Run(edit, operations);
        // Each row must leave the field modified, or Esc would go to the window and the field
        // would never see it.
        QVERIFY(edit.Claims({Key::escape}));
        Run(edit, "Esc");
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
        QVERIFY(!edit.Modified());
        QCOMPARE(edit.Claims({Key::escape}), claimedAgain);
    }

    void modifiedMark_data()
    {
        QTest::addColumn<QString>("operations"); // on '123' entered by Tab, everything selected
        QTest::addColumn<bool>("modified");

        QTest::newRow("nothing") << "" << false;
        QTest::newRow("moves alone") << "Home Right Shift+End" << false;
        // Home reduces the full selection to the cursor on place 0, where a refused letter changes
        // nothing. In the next row the selection is still three places wide and gets blanked,
        // which is an edit.
        QTest::newRow("a refused letter on a single place") << "Home a" << false;
        QTest::newRow("a refused letter over a selection blanks it") << "a" << true;
        // The mark records that an edit took place and not that the text differs: a 1 typed over a
        // 1 sets it.
        QTest::newRow("a digit typed, even the same") << "Home 1" << true;
        QTest::newRow("Delete at the end position") << "End Del" << false;
        QTest::newRow("Backspace on place 0") << "Home Backspace" << false;
        QTest::newRow("Backspace that blanks") << "End Backspace" << true;
        QTest::newRow("a paste alone") << "paste:45" << false;
        QTest::newRow("a cut") << "cut" << true;
        QTest::newRow("a cut of nothing at the end") << "End cut" << false;
        QTest::newRow("Esc clears it") << "5 Esc" << false;
    }
    void modifiedMark()
    {
        QFETCH(QString, operations);
        QFETCH(bool, modified);

        MaskedEdit edit = Prepared("123", All);
        Run(edit, operations);
        QCOMPARE(edit.Modified(), modified);
    }

    void paste_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Selection>("after");

        QTest::newRow("long text into a full selection") << QByteArray("789") << All << "12345" << "123" << End;
        // The 4 fills place 0 and the letter becomes a blank on place 1. Place 2 lies beyond the
        // pasted text and outside the selection, so its 3 stays.
        QTest::newRow("digit and letter from place 0") << QByteArray("123") << Cur(0) << "4a" << "4_3" << Cur(2);
        QTest::newRow("short text into a full selection blanks the rest") << QByteArray("123") << All << "9" << "9__" << Cur(1);
        QTest::newRow("from place 2 the rest is dropped") << QByteArray("123") << Cur(2) << "456" << "124" << End;
        QTest::newRow("at the end position nothing changes") << QByteArray("123") << End << "9" << "123" << End;
        QTest::newRow("empty text blanks the selection") << QByteArray("123") << Sel(0, 2) << "" << "__3" << Cur(0);
        // The cursor counts as a selection of one place, so an empty paste blanks it. The bare
        // caret in the next row covers no place and loses nothing.
        QTest::newRow("empty text on the cursor blanks it") << QByteArray("123") << Cur(1) << "" << "1_3" << Cur(1);
        QTest::newRow("empty text at a bare caret changes nothing") << QByteArray("123") << Sel(1, 1) << "" << "123" << Cur(1);
        // {3,1} is blanked to "1__" and the 5 goes in at the lower end of the selection, place 1,
        // giving "15_".
        QTest::newRow("from the selection's start whatever the caret") << QByteArray("123") << Sel(3, 1) << "5" << "15_" << Cur(2);
        QTest::newRow("spaces and signs become blanks") << QByteArray("123") << All << "\\s-1" << "__1" << End;
        QTest::newRow("decimal separator becomes a blank") << QByteArray("1") << All << "2.5" << "2_5" << End;
        QTest::newRow("non-ASCII digit is a blank") << QByteArray("123") << Cur(0) << "\u06645" << "_53" << Cur(2);
        QTest::newRow("character beyond 16 bits takes one place") << QByteArray("123") << Cur(0) << "\U0001F3005" << "_53" << Cur(2);
        // The explicit length of 3 keeps the NUL and the 5 in the QString. Without it the string
        // would end at the NUL by itself and the row would not test the model.
        QTest::newRow("text ends at a NUL") << QByteArray("123") << All << QString::fromUtf16(u"4\u00005", 3) << "4__" << Cur(1);
    }
    void paste()
    {
        QFETCH(QByteArray, initial);
        QFETCH(Selection, selection);
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        QFETCH(Selection, after);

        MaskedEdit edit = Prepared(initial, selection);
        edit.Paste(CodePoints(QString(clipboard).replace("\\s", " ")));
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
        // A paste is no edit that Esc takes back: its result is the text Esc returns to.
        QCOMPARE(edit.Saved(), edit.Shown());
        // Nothing was typed before, so the field is unmodified. A paste does not clear a mark that
        // an earlier edit has set.
        QVERIFY(!edit.Modified());
    }

    void copyAndCut_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Selection>("after");

        // The copied text is the shown form, so a blank leaves the field as an underscore and not
        // as the space that Text would give.
        QTest::newRow("copy shows blanks as underscores") << QByteArray("1 3") << All << false << QByteArray("1_3") << "1_3" << All;
        QTest::newRow("copy of the cursor character") << QByteArray("123") << Cur(1) << false << QByteArray("2") << "123" << Cur(1);
        QTest::newRow("copy of a leftward selection") << QByteArray("123") << Sel(3, 1) << false << QByteArray("23") << "123" << Sel(3, 1);
        QTest::newRow("copy at the end position gives nothing") << QByteArray("123") << End << false << QByteArray() << "123" << End;
        QTest::newRow("cut blanks the selection in place") << QByteArray("123") << Sel(1, 3) << true << QByteArray("23") << "1__" << Cur(1);
        QTest::newRow("cut of the cursor character") << QByteArray("123") << Cur(0) << true << QByteArray("1") << "_23" << Cur(0);
        QTest::newRow("cut at the end position changes nothing") << QByteArray("123") << End << true << QByteArray() << "123" << End;
        // The bare caret stays a bare caret. Delete at the same spot behaves differently: it
        // blanks place 1 and leaves the cursor there.
        QTest::newRow("cut at a bare caret changes nothing") << QByteArray("123") << Sel(1, 1) << true << QByteArray() << "123" << Sel(1, 1);
    }
    void copyAndCut()
    {
        QFETCH(QByteArray, initial);
        QFETCH(Selection, selection);
        QFETCH(bool, cut);
        QFETCH(QByteArray, copied);
        QFETCH(QString, shown);
        QFETCH(Selection, after);

        MaskedEdit edit = Prepared(initial, selection);
        // Cut returns the characters as they were before blanking and CopiedText changes nothing.
        // Both only hand the text back, which lets the test compare it directly.
        QCOMPARE(QByteArray::fromStdString(cut ? edit.Cut() : edit.CopiedText()), copied);
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
    }

    // Before the second focus the field shows "153" with the cursor on place 2 and "123" as the
    // saved text. The last column reveals which of the two Esc returns to afterwards.
    void focus_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<Selection>("after");      // from the cursor on place 1
        QTest::addColumn<QString>("afterEscape"); // the field typed 9 over, then Esc

        // The field showed '123' when the program last wrote it, then '153' when the focus left.
        QTest::newRow("keyboard: all selected, saved text taken") << int(MaskedEdit::FocusReason::keyboard) << All << "153";
        QTest::newRow("mouse: the click places the caret, saved text taken") << int(MaskedEdit::FocusReason::mouse) << Cur(2) << "153";
        // Unlike the other three reasons, this one leaves the saved text alone, so an edit begun
        // before the focus left can still be taken back.
        QTest::newRow("returning: where it was, saved text kept") << int(MaskedEdit::FocusReason::returning) << Cur(2) << "123";
        QTest::newRow("program: where it was, saved text taken") << int(MaskedEdit::FocusReason::other) << Cur(2) << "153";
    }
    void focus()
    {
        QFETCH(int, reason);
        QFETCH(Selection, after);
        QFETCH(QString, afterEscape);

        MaskedEdit edit = Prepared("123", Cur(1));
        Run(edit, "5");
        edit.FocusIn(static_cast<MaskedEdit::FocusReason>(reason));
        QCOMPARE(edit.Selected(), after);
        // Selecting everything evens out the different selections, and the 9 makes "9__", which
        // equals neither possible saved text, so Esc has to restore one of them.
        Run(edit, "all 9 Esc");
        QCOMPARE(Shown(edit), afterEscape);
    }

    void mouse_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Selection>("after");

        // The click on place 1 of "7__" makes that place the cursor, the 0 goes in there, and the
        // cursor moves on to place 2.
        QTest::newRow("click on place 1 and type 0") << QByteArray("7") << "click:1 0" << "70_" << Cur(2);
        QTest::newRow("click on place 0 selects it") << QByteArray("7") << "click:0" << "7__" << Cur(0);
        QTest::newRow("click beyond the text: the end position") << QByteArray("123") << "click:3" << "123" << End;
        QTest::newRow("click on place 2 and backspace") << QByteArray("123") << "click:2 Backspace" << "1_3" << Cur(1);
    }
    void mouse()
    {
        QFETCH(QByteArray, initial);
        QFETCH(QString, operations);
        QFETCH(QString, shown);
        QFETCH(Selection, after);

        // The field is not entered by Tab first, so the click is the first focus it gets.
        MaskedEdit edit;
        edit.SetText(initial.toStdString());
        Run(edit, operations);
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
    }

    // A release turns only a bare caret into the cursor. A drag over two places is kept with its
    // direction, so the caret stays at the left end of {3,1} and Shift with an arrow would
    // continue from there.
    void dragKeepsItsSelection()
    {
        MaskedEdit edit = Prepared("123", Cur(0));
        edit.Select({3, 1});
        edit.MouseRelease();
        QCOMPARE(edit.Selected(), Sel(3, 1));
        // Out of range, as a box might report it, is held to the places.
        edit.Select({-1, 7});
        QCOMPARE(edit.Selected(), All);
    }

    // The model starts at "123" with the cursor on place 1. Where the box's text is not kept, the
    // model stays exactly as it was, so those rows end with "123", Cur(1) and no mark, whatever
    // selection the box reported.
    void boxEdit_data()
    {
        QTest::addColumn<QString>("text"); // what the box's own editing left, from '123'
        QTest::addColumn<Selection>("box");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Selection>("after");
        QTest::addColumn<bool>("modified");

        QTest::newRow("a digit replacing one") << "193" << Sel(2, 2) << true << "193" << Cur(2) << true;
        // An unchanged text is accepted as well: the selection follows the box, with the bare
        // caret {1,1} becoming the cursor, but the field is not marked as modified.
        QTest::newRow("the same text") << "123" << Sel(1, 1) << true << "123" << Cur(1) << false;
        QTest::newRow("a wider selection kept as it is") << "456" << Sel(0, 2) << true << "456" << Sel(0, 2) << true;
        QTest::newRow("caret at the end stays there") << "124" << End << true << "124" << End << true;
        QTest::newRow("a letter put in") << "1a3" << Cur(1) << false << "123" << Cur(1) << false;
        QTest::newRow("a blank put in by the box") << "1_3" << Cur(1) << false << "123" << Cur(1) << false;
        QTest::newRow("a fourth character") << "1234" << End << false << "123" << Cur(1) << false;
        QTest::newRow("a character erased") << "13" << Sel(1, 1) << false << "123" << Cur(1) << false;
        QTest::newRow("nothing left") << "" << Sel(0, 0) << false << "123" << Cur(1) << false;
        // The length is right at three characters, so this is refused for the character itself:
        // only the digits 0 to 9 count, as in typing.
        QTest::newRow("a non-ASCII digit") << "1\u06643" << Cur(2) << false << "123" << Cur(1) << false;
    }
    void boxEdit()
    {
        QFETCH(QString, text);
        QFETCH(Selection, box);
        QFETCH(bool, kept);
        QFETCH(QString, shown);
        QFETCH(Selection, after);
        QFETCH(bool, modified);

        MaskedEdit edit = Prepared("123", Cur(1));
        QCOMPARE(edit.Edit(CodePoints(text), box), kept);
        QCOMPARE(Shown(edit), shown);
        QCOMPARE(edit.Selected(), after);
        QCOMPARE(edit.Modified(), modified);
    }

    // From every shown text and every selection, every operation leaves three characters and a
    // selection within the places, and an operation that puts characters in puts only digits and
    // blanks. A fault here would show up as a shown text the field text rules cannot read.
    void everyStateStaysWithinThePlaces()
    {
        // Covers typing, blanking, moving, selecting, Esc, cut and paste, with "x" and
        // "paste:1x2y3" bringing in characters that must not reach the shown text. An operation
        // added to Run should be added here too.
        const QStringList operations{"5", "x", "Del", "Backspace", "Left", "Right", "Home", "End", "Shift+Left",
                                     "Shift+Right", "Shift+Home", "Shift+End", "Esc", "paste:7", "paste:1x2y3",
                                     "paste:", "cut", "all"};
        for (const std::string &start : testsupport::AllShownTexts()) {
            for (int anchor = 0; anchor <= 3; ++anchor) {
                for (int caret = 0; caret <= 3; ++caret) {
                    for (const QString &operation : operations) {
                        // A new field for each operation, so that every case starts from exactly
                        // the text and selection it names and not from what the previous operation
                        // left.
                        MaskedEdit edit;
                        edit.SetText(calc::FieldTextFromShown(start));
                        // All sixteen pairs of ends are tried, including bare caret positions and
                        // selections in both directions, since no MouseRelease follows to turn a
                        // caret into the cursor.
                        edit.Select({anchor, caret});
                        Run(edit, operation);
                        const std::string &shown = edit.Shown();
                        const auto where = [&] {
                            return qPrintable(QString("'%1' {%2,%3} %4 -> '%5'")
                                                  .arg(QString::fromStdString(start))
                                                  .arg(anchor)
                                                  .arg(caret)
                                                  .arg(operation, QString::fromStdString(shown)));
                        };
                        QVERIFY2(shown.size() == 3, where());
                        // npos means that no character outside the digits and the underscore was
                        // found. With the length check above, this is the full rule for a shown
                        // text made by these operations.
                        QVERIFY2(shown.find_first_not_of("0123456789_") == std::string::npos, where());
                        const Selection s = edit.Selected();
                        QVERIFY2(s.anchor >= 0 && s.anchor <= 3 && s.caret >= 0 && s.caret <= 3, where());
                        // Text must follow from Shown by the same conversion that produced the
                        // starting value, so the two forms cannot drift apart after an operation.
                        QCOMPARE(edit.Text(), calc::FieldTextFromShown(shown));
                    }
                }
            }
        }
    }
};

// Runs the tests with a QCoreApplication and no display, which is enough because the model is
// driven directly and no widget is created. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMaskedEdit)
#include "tst_maskededit.moc"
