// A one-line input of exactly three places, each holding one decimal digit or the blank "_".
//
// The field keeps its own editing rules instead of Qt's input mask: typing replaces in place and
// never shifts characters, the cursor is the highlighted character under the caret, refused
// characters sound a warning, and paste, copy and cut work place by place. The QLineEdit text is
// always the shown text, so painting and assistive technology read it directly.
//
//   shown '7__'  -> Text() "7  "        SetText("20")    -> shown '20_'
//   shown '1_3'  -> Text() "1 3"        SetText("12345") -> shown '123'
//   shown '___'  -> Text() "   "        SetText("")      -> shown '___'
//
// Places are 0, 1 and 2; position 3, after place 2, is the end position. Text crosses between the
// program's 8-bit strings and Qt as Latin-1, one byte per character.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMenu;

class MaskedDigitField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 3;

    // A selection by its fixed end (anchor) and its moving end (caret), both positions 0 to 3.
    // The cursor on place p is {p + 1, p}; the end position is {3, 3}.
    struct Selection {
        int anchor = 0;
        int caret = 0;
        int Start() const { return std::min(anchor, caret); }
        int End() const { return std::max(anchor, caret); }
        int Length() const { return End() - Start(); }
    };

    // Reads the clipboard's text in the given mode; nullopt when the clipboard cannot be opened.
    using ClipboardReader = std::function<std::optional<QString>(QClipboard::Mode mode)>;
    // Test seam: replaces the way every field reads the clipboard (a clipboard that cannot be
    // opened, for one); an empty reader restores the system's.
    static void SetClipboardReader(ClipboardReader reader);

    explicit MaskedDigitField(QWidget *parent = nullptr);

    // The field text: trailing blanks dropped, the other blanks read as spaces, padded to three.
    std::string Text() const;
    // Replaces the shown text from any value (padded or cut to three, spaces as blanks); when that
    // changes the shown text it also becomes the text Esc restores, and the cursor goes to place 0.
    void SetText(std::string_view value);
    // What the box shows: three characters, digits and "_".
    QString ShownText() const;
    // The selection the box holds now, which end fixed and which moving (QLineEdit tells only the
    // caret and the selected range); while the field has no focus the box shows none.
    Selection BoxSelection() const;

    // The box's context menu: cut, copy, paste, delete and select all, each following the field's
    // rules. There is no undo. The caller owns the menu.
    QMenu *CreateContextMenu();

signals:
    // A typed character was refused; the system's warning sound has been requested.
    void WarningSound();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    bool Claims(const QKeyEvent *e) const;
    void HandleKey(const QKeyEvent *e);
    void MoveCaret(int key, bool extend);
    void TypeCharacter(char32_t c);
    // Delete (Qt::Key_Delete) blanks the place under the cursor, Backspace the place before the
    // caret; either blanks a selection of two or more.
    void Erase(int key);
    void Escape();
    void Paste(QClipboard::Mode mode);
    // Copy and cut raise "Cannot open clipboard" and the like (CopyToClipboard.h); a cut that could
    // not copy blanks nothing.
    void Copy();
    void Cut();
    void SelectAll();

    Selection CurrentSelection() const;
    void Select(Selection selection);
    void PlaceCursor(int position);
    // Blanks the places [first, end) and puts the cursor on the first of them.
    void BlankPlaces(int first, int end);
    void ShowText(const QString &shown);
    void Warn();

    void OnTextEdited();
    void OnTextChanged(const QString &text);
    void RememberSelection();

    QString shown_;         // the shown text as the field last left it
    QString saved_;         // the text Esc puts back
    bool modified_ = false; // the modified mark; Esc acts only while it is set
    // The selection as the field keeps it; the box shows it only while the field has the focus.
    Selection selection_{1, 0};
    bool changing_ = false;     // the field itself is changing the box's text or selection
    bool externalEdit_ = false; // the box's own editing changed the text
};
