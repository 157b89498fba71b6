// The editing rules of a masked digit field of three places, each a digit or the blank "_", kept
// apart from any window toolkit so that the desktop field and the web page edit alike. The model
// holds what a field is (its shown text, its selection, the text Esc puts back and whether it was
// modified) and changes it for each thing a user does; the caller maps its toolkit's keys, mouse,
// focus and clipboard to these operations and shows the shown text and selection it is left with.
//
//   shown '7__', Tab into it (everything selected), type 5  -> '5__', the cursor on place 1
//   shown '123', the cursor on place 0, paste "4a"          -> '4_3', the cursor on place 2
//   shown '123', the caret at the end position, Backspace   -> '12_', the cursor on place 2
//
// Places are 0, 1 and 2; position 3, after place 2, is the end position. The cursor is the one
// character selected with the caret at its left edge: on place p it is the selection {p + 1, p}.
// Characters are 8-bit, as the program's field texts are; the clipboard and typing come as code
// points, of which only the ASCII digits are taken.
#pragma once

#include "MaskedText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace calc {

class MaskedEdit {
public:
    static constexpr int kEnd = static_cast<int>(kMaskPlaces);

    // A selection by its fixed end (anchor) and its moving end (caret), both positions 0 to 3.
    struct Selection {
        int anchor = 0;
        int caret = 0;
        int Start() const { return std::min(anchor, caret); }
        int End() const { return std::max(anchor, caret); }
        int Length() const { return End() - Start(); }
        bool operator==(const Selection &) const = default;
    };
    static constexpr Selection Cursor(int place) { return place < kEnd ? Selection{place + 1, place} : Selection{kEnd, kEnd}; }

    // A key as the field meets it. The caller names Ctrl+C, Ctrl+X, Shift+Delete, Ctrl+V and the
    // like by what they ask for (copy, cut, paste), and a key that types text as a character.
    enum class Key { left, right, home, end, up, down, del, backspace, escape, enter, tab, copy, cut, paste, character, other };
    struct KeyPress {
        Key key = Key::other;
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    // How the field got the focus: by Tab or a shortcut (keyboard), by a click (mouse), back after
    // another window or a popup had it (returning), or by the program (other).
    enum class FocusReason { keyboard, mouse, returning, other };

    // A fresh field: '___', the cursor on place 0, nothing modified.
    MaskedEdit();

    // What the field shows: three characters, digits and "_" (the Text setter takes any bytes).
    const std::string &Shown() const { return shown_; }
    // The field text the program reads: "7__" -> "7  ", "1_3" -> "1 3", "___" -> "   ".
    std::string Text() const { return FieldTextFromShown(shown_); }
    const Selection &Selected() const { return selection_; }
    // The text Esc puts back.
    const std::string &Saved() const { return saved_; }
    bool Modified() const { return modified_; }

    // The Text setter: padded or cut to three, spaces as blanks. When that changes the shown text
    // it also becomes the saved text and the cursor goes to place 0; returns whether it changed.
    //   "20" -> '20_',  "12345" -> '123',  "4 5" -> '4_5',  "" -> '___'
    bool SetText(std::string_view value);

    // Whether the field takes the key, rather than leaving it to the window: never with Alt, never
    // Tab, Esc only while modified, Enter only with Shift or Ctrl; every key that moves, erases,
    // uses the clipboard or types.
    bool Claims(const KeyPress &key) const;

    // Acts on a claimed key other than copy, cut and paste (which need the clipboard: see below):
    // moves, erases, Esc, or types each character of `typed`. Up, Down and Enter change nothing.
    // Returns how many typed characters were refused, each one a warning sound for the caller.
    int Press(const KeyPress &key, std::u32string_view typed = {});

    // Types one character: a wider selection is blanked first (refused character or not), then a
    // digit replaces the place under the cursor and the cursor moves on. Returns false when the
    // character was refused (not an ASCII digit, with the cursor on a place).
    bool Type(char32_t c);
    // Delete blanks the place under the cursor, Backspace the place before the caret; either blanks
    // a selection of two or more. Any other key does nothing.
    void Erase(Key key);
    // Left, Right, Home and End, with Shift growing or shrinking the selection at its caret's end.
    void Move(Key key, bool extend);
    // Puts the saved text back (the cursor on place 0 when that changes the shown text) and clears
    // the modified mark.
    void Escape();

    // Pastes a text, one character a place from the first selected place (or the caret), digits
    // kept and anything else a blank, the rest dropped after place 2; the text ends at a NUL.
    // A paste that changes the shown text makes it the saved text.
    void Paste(std::u32string_view text);
    // The selected characters as shown, blanks as "_"; empty when nothing is selected.
    std::string CopiedText() const;
    // Copies as CopiedText does, then blanks the selection as Delete does; returns the copied text.
    std::string Cut();
    void SelectAll();

    void FocusIn(FocusReason reason);
    // A selection the box itself made (a click or a drag of the mouse), taken as it is.
    void Select(Selection selection);
    // The mouse button released in the field: with nothing selected, the character at the caret
    // becomes the cursor.
    void MouseRelease();
    // The box's own editing changed its text (an input method, a drop, an editing command): the
    // edit is kept only when the text still has three places and put nothing but ASCII digits into
    // them, and then sets the modified mark when it changed anything. Returns whether it was kept;
    // when it was not, the field stays as it was.
    bool Edit(std::u32string_view text, Selection box);

private:
    void PlaceCursor(int position) { selection_ = Cursor(position); }
    // Blanks the places [first, end) and puts the cursor on the first of them.
    void BlankPlaces(int first, int end);
    // The place the cursor stands on: the one selected character, or the caret's place.
    int CursorPlace() const { return selection_.Length() == 1 ? selection_.Start() : selection_.caret; }

    std::string shown_;
    std::string saved_;
    bool modified_ = false;
    Selection selection_;
};

} // namespace calc
