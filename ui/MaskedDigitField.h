// A one-line input of exactly three places, each holding one decimal digit or the blank "_".
//
// The field edits by the rules of calc::MaskedEdit instead of Qt's input mask: typing replaces in
// place and never shifts characters, the cursor is the highlighted character under the caret,
// refused characters sound a warning, and paste, copy and cut work place by place. The widget only
// maps Qt's keys, mouse, focus and clipboard to that model and shows what it holds: the QLineEdit
// text is always the shown text, so painting and assistive technology read it directly.
//
//   shown '7__'  -> Text() "7  "        SetText("20")    -> shown '20_'
//   shown '1_3'  -> Text() "1 3"        SetText("12345") -> shown '123'
//   shown '___'  -> Text() "   "        SetText("")      -> shown '___'
//
// Places are 0, 1 and 2; position 3, after place 2, is the end position. Text crosses between the
// program's 8-bit strings and Qt as Latin-1, one byte per character.
#pragma once

#include "MaskedEdit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QString>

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
    using Selection = calc::MaskedEdit::Selection;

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
    // The key as the editing rules name it.
    static calc::MaskedEdit::KeyPress Describe(const QKeyEvent *e);
    void HandleKey(const QKeyEvent *e);
    void Paste(QClipboard::Mode mode);
    // Copy and cut raise "Cannot open clipboard" and the like (CopyToClipboard.h); a cut that could
    // not copy blanks nothing.
    void Copy();
    void Cut();
    // Runs one of the model's operations on the selection the box holds now, then shows the text
    // and selection the model is left with.
    template <class Operation>
    void Edit(Operation operation);

    // The model's selection, for the operations that start from it: the box's while the field
    // has the focus, else the one it kept.
    void TakeBoxSelection();
    void Show();
    void Select(Selection selection);
    void ShowText(const QString &shown);
    void Warn(int times);

    void OnTextEdited();
    void OnTextChanged(const QString &text);
    void RememberSelection();

    calc::MaskedEdit model_; // the shown text, selection, saved text and modified mark
    bool changing_ = false;     // the field itself is changing the box's text or selection
    bool externalEdit_ = false; // the box's own editing changed the text
};
