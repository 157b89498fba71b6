/*
 * Applies typing, erasing, cursor moves, pasting, focus changes and toolkit edits to a three-place
 * text and its selection. Places are overwritten or blanked, never inserted or removed, so shown_
 * keeps exactly three characters. Press expects a key that Claims accepted and passes it to Move,
 * Erase, Escape or Type. SetText, a changing paste and a focus entry other than a return replace
 * the text Esc restores; typing and erasing leave it alone and set the modified mark.
 */
#include "MaskedEdit.h"

namespace calc {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

} // namespace

// Members initialise in declaration order, so shown_ must stay declared before saved_, which
// copies it.
MaskedEdit::MaskedEdit()
    : shown_(ShownTextFromValue({})), saved_(shown_), selection_(Cursor(0))
{
}

bool MaskedEdit::SetText(std::string_view value)
{
    std::string shown = ShownTextFromValue(value);
    if (shown == shown_)
        return false;
    shown_ = std::move(shown);
    saved_ = shown_;
    PlaceCursor(0);
    return true;
}

bool MaskedEdit::Claims(const KeyPress &key) const
{
    if (key.alt)
        return false;
    switch (key.key) {
    case Key::tab:
    case Key::other:
        return false;
    case Key::escape:
        return modified_;
    case Key::enter:
        return key.shift || key.ctrl;
    default:
        return true;
    }
}

int MaskedEdit::Press(const KeyPress &key, std::u32string_view typed)
{
    switch (key.key) {
    case Key::left:
    case Key::right:
    case Key::home:
    case Key::end:
        Move(key.key, key.shift);
        return 0;
    case Key::del:
    case Key::backspace:
        Erase(key.key);
        return 0;
    case Key::escape:
        Escape();
        return 0;
    case Key::character: {
        // Each character starts from the cursor the previous one left: "1a2" from place 0 fills
        // places 0 and 1 and returns 1, while "1234" returns 0.
        int refused = 0;
        for (char32_t c : typed)
            refused += Type(c) ? 0 : 1;
        return refused;
    }
    default:
        return 0;
    }
}

bool MaskedEdit::Type(char32_t c)
{
    if (selection_.Length() >= 2)
        BlankPlaces(selection_.Start(), selection_.End());
    // Read only after the blanking, which moves the cursor to the selection's start.
    const int place = CursorPlace();
    if (place >= kEnd)
        return true; // nowhere to type: silently nothing
    if (!IsDigit(c))
        return false;
    shown_[place] = static_cast<char>(c);
    modified_ = true;
    PlaceCursor(place + 1);
    return true;
}

void MaskedEdit::Erase(Key key)
{
    if (key != Key::del && key != Key::backspace)
        return;
    if (selection_.Length() >= 2)
        return BlankPlaces(selection_.Start(), selection_.End());
    // The cursor's caret is its left edge, so Backspace on place 1 blanks place 0; on place 0 it
    // yields -1 and nothing happens.
    const int place = key == Key::backspace ? selection_.caret - 1 : CursorPlace();
    if (place >= 0 && place < kEnd)
        BlankPlaces(place, place + 1);
}

void MaskedEdit::Move(Key key, bool extend)
{
    const Selection s = selection_;
    const int place = CursorPlace();

    if (!extend) {
        // Left and Right only collapse a wide selection, onto the character at the caret's end:
        // {0, 3} gives place 2, {3, 0} place 0.
        if (s.Length() >= 2 && (key == Key::left || key == Key::right))
            return PlaceCursor(s.caret == s.Start() ? s.Start() : s.End() - 1);
        switch (key) {
        case Key::left:
            return PlaceCursor(std::max(s.caret - 1, 0));
        case Key::right:
            return PlaceCursor(std::min(place + 1, kEnd));
        case Key::home:
            return PlaceCursor(0);
        case Key::end:
            return PlaceCursor(kEnd);
        default:
            return;
        }
    }

    // Shift moves the caret's end; the cursor counts as a one-character selection that grows
    // towards the key's side.
    Selection next = s;
    // From the cursor on place 1, Shift+Right starts as {1, 2} and ends as {1, 3}; Shift+Left
    // starts as {2, 1} and ends as {2, 0}.
    if (s.Length() <= 1 && place < kEnd) {
        const bool leftward = key == Key::left || key == Key::home;
        next.anchor = leftward ? place + 1 : place;
        next.caret = leftward ? place : place + 1;
    }
    switch (key) {
    case Key::left:
        next.caret = std::max(next.caret - 1, 0);
        break;
    case Key::right:
        next.caret = std::min(next.caret + 1, kEnd);
        break;
    case Key::home:
        next.caret = 0;
        break;
    case Key::end:
        next.caret = kEnd;
        break;
    default:
        return;
    }
    // Shrinking to one character restores the left-edged cursor: {0, 2} with Shift+Left becomes
    // {0, 1}, stored as {1, 0}.
    if (next.Length() >= 2)
        selection_ = next;
    else
        PlaceCursor(next.Length() == 1 ? next.Start() : next.caret);
}

void MaskedEdit::Escape()
{
    if (saved_ != shown_) {
        shown_ = saved_;
        PlaceCursor(0);
    }
    // Cleared even when the texts already match, since retyping the same digit also sets the mark.
    modified_ = false;
}

void MaskedEdit::Paste(std::u32string_view text)
{
    const Selection s = selection_;
    const int first = s.Length() > 0 ? s.Start() : s.caret;
    if (first >= kEnd)
        return;
    // Built apart so that saved_ changes only if the result differs. Selected places the text does
    // not reach stay blank: "4" over all of '123' gives '4__'.
    std::string shown = shown_;
    for (int i = s.Start(); i < s.End(); ++i)
        shown[i] = kMaskBlank;
    // One character a place, counted by code point; the 8-bit clipboard text ends at a NUL.
    int place = first;
    for (char32_t c : text) {
        if (c == 0 || place >= kEnd)
            break;
        shown[place++] = IsDigit(c) ? static_cast<char>(c) : kMaskBlank;
    }
    if (shown != shown_) {
        shown_ = shown;
        saved_ = std::move(shown);
    }
    PlaceCursor(place);
}

std::string MaskedEdit::CopiedText() const
{
    return shown_.substr(selection_.Start(), selection_.Length());
}

std::string MaskedEdit::Cut()
{
    // Taken first, because Erase blanks the places and moves the selection.
    std::string copied = CopiedText();
    if (!copied.empty())
        Erase(Key::del);
    return copied;
}

void MaskedEdit::SelectAll() { selection_ = {0, kEnd}; }

void MaskedEdit::FocusIn(FocusReason reason)
{
    switch (reason) {
    case FocusReason::keyboard:
        saved_ = shown_;
        SelectAll(); // entering from the keyboard selects the whole shown text
        break;
    case FocusReason::mouse:
        saved_ = shown_; // the click itself places the caret
        break;
    case FocusReason::returning:
        break; // the field goes on where it was
    case FocusReason::other:
        saved_ = shown_;
        break;
    }
}

void MaskedEdit::Select(Selection selection)
{
    selection.anchor = std::clamp(selection.anchor, 0, kEnd);
    selection.caret = std::clamp(selection.caret, 0, kEnd);
    selection_ = selection;
}

void MaskedEdit::MouseRelease()
{
    if (selection_.Length() == 0)
        PlaceCursor(selection_.caret);
}

bool MaskedEdit::Edit(std::u32string_view text, Selection box)
{
    bool acceptable = text.size() == kMaskPlaces;
    // A place may keep its character or take a digit: '12_' to "125" passes, '123' to "1_3" does
    // not. The unsigned cast lets a byte above 127 match its code point.
    for (std::size_t i = 0; acceptable && i < text.size(); ++i)
        acceptable = text[i] == static_cast<unsigned char>(shown_[i]) || IsDigit(text[i]);
    if (!acceptable)
        return false;
    std::string shown(kMaskPlaces, kMaskBlank);
    for (std::size_t i = 0; i < kMaskPlaces; ++i)
        shown[i] = static_cast<char>(text[i]);
    if (shown != shown_)
        modified_ = true;
    shown_ = std::move(shown);
    Select(box);
    if (selection_.Length() < 2)
        PlaceCursor(CursorPlace());
    return true;
}

void MaskedEdit::BlankPlaces(int first, int end)
{
    for (int i = first; i < end; ++i)
        shown_[i] = kMaskBlank;
    // Set even when the places were already blank, so Esc is claimed afterwards.
    modified_ = true;
    PlaceCursor(first);
}

} // namespace calc
