#include "MaskedDigitField.h"

#include "AppHooks.h"
#include "Clipboard.h"
#include "CopyToClipboard.h"
#include "Errors.h"
#include "MaskedText.h"
#include "Sounds.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyleHints>

#include <utility>

namespace {

constexpr QChar kBlank = QLatin1Char(calc::kMaskBlank);
constexpr int kEnd = calc::kMaskPlaces; // the end position, after the last place

static_assert(MaskedDigitField::MaxLength == static_cast<int>(calc::kMaskPlaces));

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

MaskedDigitField::ClipboardReader &Reader()
{
    static MaskedDigitField::ClipboardReader reader = platform::ReadClipboardText;
    return reader;
}

bool IsCopy(const QKeyEvent *e)
{
    return e->matches(QKeySequence::Copy)
        || (e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier));
}

bool IsCut(const QKeyEvent *e)
{
    return e->matches(QKeySequence::Cut)
        || (e->key() == Qt::Key_X && (e->modifiers() & Qt::ControlModifier))
        || (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier));
}

bool IsPaste(const QKeyEvent *e)
{
    return e->matches(QKeySequence::Paste)
        || (e->key() == Qt::Key_V && (e->modifiers() & Qt::ControlModifier));
}

// The characters a key types. With Ctrl held a key types its control character (Ctrl+A gives
// code 1), as the keyboard driver of the 8-bit desktop does, or nothing when it has none (Ctrl+5);
// Qt reports the plain letter on some platforms and the control code on others.
QString TypedText(const QKeyEvent *e)
{
    if (!(e->modifiers() & Qt::ControlModifier))
        return e->text();
    const int key = e->key();
    if (key >= Qt::Key_At && key <= Qt::Key_Underscore) // @, A to Z, [ \ ] ^ _
        return QString(QChar(key & 0x1F));
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).unicode() < 0x20)
        return text;
    return {};
}

QString ShownFromValue(std::string_view value)
{
    const std::string shown = calc::ShownTextFromValue(value);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

} // namespace

void MaskedDigitField::SetClipboardReader(ClipboardReader reader)
{
    Reader() = reader ? std::move(reader) : ClipboardReader(platform::ReadClipboardText);
}

MaskedDigitField::MaskedDigitField(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(MaxLength);
    // A drop inserts and shifts characters; the field only replaces in place.
    setDragEnabled(false);
    setAcceptDrops(false);
    setInputMethodHints(Qt::ImhDigitsOnly);

    connect(this, &QLineEdit::textEdited, this, &MaskedDigitField::OnTextEdited);
    connect(this, &QLineEdit::textChanged, this, &MaskedDigitField::OnTextChanged);
    connect(this, &QLineEdit::cursorPositionChanged, this, &MaskedDigitField::RememberSelection);
    connect(this, &QLineEdit::selectionChanged, this, &MaskedDigitField::RememberSelection);

    saved_ = ShownFromValue({});
    ShowText(saved_);
    PlaceCursor(0);
}

std::string MaskedDigitField::Text() const
{
    return calc::FieldTextFromShown(text().toLatin1().toStdString());
}

void MaskedDigitField::SetText(std::string_view value)
{
    const QString shown = ShownFromValue(value);
    if (shown == shown_)
        return;
    saved_ = shown;
    ShowText(shown);
    PlaceCursor(0);
}

QString MaskedDigitField::ShownText() const { return text(); }

QMenu *MaskedDigitField::CreateContextMenu()
{
    // Qt's own menu reaches the box's inserting editor directly, so the field builds its own with
    // the same translated captions.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const Selection s = CurrentSelection();
    const bool selected = s.Length() > 0;

    auto add = [&](const char *name, const char *caption, QKeySequence::StandardKey key,
                   bool enabled, auto handler) {
        QString text = QCoreApplication::translate("QLineEdit", caption);
        if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
            text += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    add("edit-cut", "Cu&t", QKeySequence::Cut, selected, [this] { ui::RunGuarded([this] { Cut(); }); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selected, [this] { ui::RunGuarded([this] { Copy(); }); });
    add("edit-paste", "&Paste", QKeySequence::Paste, selected || s.caret < kEnd,
        [this] { ui::RunGuarded([this] { Paste(QClipboard::Clipboard); }); });
    add("edit-delete", "Delete", QKeySequence::UnknownKey, selected, [this] { Erase(Qt::Key_Delete); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, true, [this] { SelectAll(); });
    return menu;
}

bool MaskedDigitField::event(QEvent *e)
{
    // Keys the field acts on must reach it before any shortcut of the window; the others (plain
    // Enter, Tab, Esc with nothing to undo, Alt combinations) stay free for the window.
    if (e->type() == QEvent::ShortcutOverride) {
        e->setAccepted(Claims(static_cast<QKeyEvent *>(e)));
        return true;
    }
    return QLineEdit::event(e);
}

bool MaskedDigitField::Claims(const QKeyEvent *e) const
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::AltModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Escape:
        return modified_;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (mods & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    return IsCopy(e) || IsCut(e) || IsPaste(e) || !TypedText(e).isEmpty();
}

void MaskedDigitField::keyPressEvent(QKeyEvent *e)
{
    if (!Claims(e)) {
        e->ignore();
        return;
    }
    e->accept();
    HandleKey(e);
}

void MaskedDigitField::HandleKey(const QKeyEvent *e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (IsCopy(e))
        return ui::RunGuarded([this] { Copy(); });
    if (IsCut(e))
        return ui::RunGuarded([this] { Cut(); });
    if (IsPaste(e))
        return ui::RunGuarded([this] { Paste(QClipboard::Clipboard); });

    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return MoveCaret(e->key(), shift);
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return Erase(e->key());
    case Qt::Key_Escape:
        return Escape();
    default:
        break;
    }
    for (char32_t c : TypedText(e).toUcs4())
        TypeCharacter(c);
}

void MaskedDigitField::MoveCaret(int key, bool extend)
{
    const Selection s = CurrentSelection();
    // The place the cursor stands on: the one selected character, or the caret's place.
    const int place = s.Length() == 1 ? s.Start() : s.caret;

    if (!extend) {
        if (s.Length() >= 2 && (key == Qt::Key_Left || key == Qt::Key_Right))
            return PlaceCursor(s.caret == s.Start() ? s.Start() : s.End() - 1);
        switch (key) {
        case Qt::Key_Left:
            return PlaceCursor(std::max(s.caret - 1, 0));
        case Qt::Key_Right:
            return PlaceCursor(std::min(place + 1, kEnd));
        case Qt::Key_Home:
            return PlaceCursor(0);
        default:
            return PlaceCursor(kEnd);
        }
    }

    // Shift moves the caret's end; the cursor counts as a one-character selection that grows
    // towards the key's side.
    Selection next = s;
    if (s.Length() <= 1 && place < kEnd) {
        const bool leftward = key == Qt::Key_Left || key == Qt::Key_Home;
        next.anchor = leftward ? place + 1 : place;
        next.caret = leftward ? place : place + 1;
    }
    switch (key) {
    case Qt::Key_Left:
        next.caret = std::max(next.caret - 1, 0);
        break;
    case Qt::Key_Right:
        next.caret = std::min(next.caret + 1, kEnd);
        break;
    case Qt::Key_Home:
        next.caret = 0;
        break;
    default:
        next.caret = kEnd;
        break;
    }
    if (next.Length() >= 2)
        Select(next);
    else
        PlaceCursor(next.Length() == 1 ? next.Start() : next.caret);
}

void MaskedDigitField::TypeCharacter(char32_t c)
{
    Selection s = CurrentSelection();
    if (s.Length() >= 2) {
        BlankPlaces(s.Start(), s.End());
        s = CurrentSelection();
    }
    const int place = s.Length() == 1 ? s.Start() : s.caret;
    if (place >= kEnd)
        return;
    if (!IsDigit(c))
        return Warn();
    QString shown = shown_;
    shown[place] = QChar(static_cast<char16_t>(c));
    modified_ = true;
    ShowText(shown);
    PlaceCursor(place + 1);
}

void MaskedDigitField::Erase(int key)
{
    const Selection s = CurrentSelection();
    if (s.Length() >= 2)
        return BlankPlaces(s.Start(), s.End());
    const int place = key == Qt::Key_Backspace ? s.caret - 1 : s.Length() == 1 ? s.Start() : s.caret;
    if (place >= 0 && place < kEnd)
        BlankPlaces(place, place + 1);
}

void MaskedDigitField::Escape()
{
    if (saved_ != shown_) {
        ShowText(saved_);
        PlaceCursor(0);
    }
    modified_ = false;
}

void MaskedDigitField::Paste(QClipboard::Mode mode)
{
    const std::optional<QString> clip = Reader()(mode);
    if (!clip)
        calc::Raise<calc::Exception>("Cannot open clipboard");

    const Selection s = CurrentSelection();
    const int first = s.Length() > 0 ? s.Start() : s.caret;
    if (first >= kEnd)
        return;
    QString shown = shown_;
    for (int i = s.Start(); i < s.End(); ++i)
        shown[i] = kBlank;
    // One character a place, counted by code point; the 8-bit clipboard text ends at a NUL.
    int place = first;
    for (char32_t c : clip->toUcs4()) {
        if (c == 0 || place >= kEnd)
            break;
        shown[place++] = IsDigit(c) ? QChar(static_cast<char16_t>(c)) : kBlank;
    }
    if (shown != shown_) {
        saved_ = shown;
        ShowText(shown);
    }
    PlaceCursor(place);
}

void MaskedDigitField::Copy()
{
    const Selection s = CurrentSelection();
    if (s.Length() == 0)
        return;
    ui::CopyToClipboard(shown_.mid(s.Start(), s.Length()), *this);
}

void MaskedDigitField::Cut()
{
    if (CurrentSelection().Length() == 0)
        return;
    Copy();
    Erase(Qt::Key_Delete);
}

void MaskedDigitField::SelectAll() { Select({0, kEnd}); }

void MaskedDigitField::inputMethodEvent(QInputMethodEvent *e)
{
    // Composition is never shown: only committed characters count, each one as if typed.
    for (char32_t c : e->commitString().toUcs4())
        TypeCharacter(c);
    e->accept();
}

void MaskedDigitField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        saved_ = shown_;
        Select({0, kEnd}); // entering from the keyboard selects the whole shown text
        break;
    case Qt::MouseFocusReason:
        saved_ = shown_; // the click itself places the caret
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        Select(selection_); // the focus comes back: the field goes on where it was
        break;
    default:
        saved_ = shown_;
        Select(selection_);
        break;
    }
}

void MaskedDigitField::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // The highlight shows only while the field has the focus; the field keeps the selection.
    if (e->reason() != Qt::PopupFocusReason) {
        const QScopedValueRollback changing(changing_, true);
        deselect();
    }
}

void MaskedDigitField::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The box would insert the selection text; the field pastes it by its own rules.
        e->accept();
        ui::RunGuarded([this] { Paste(QClipboard::Selection); });
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (hasFocus() && !hasSelectedText())
        PlaceCursor(cursorPosition());
}

void MaskedDigitField::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

MaskedDigitField::Selection MaskedDigitField::CurrentSelection() const
{
    return hasFocus() ? BoxSelection() : selection_;
}

MaskedDigitField::Selection MaskedDigitField::BoxSelection() const
{
    const int caret = cursorPosition();
    if (!hasSelectedText())
        return {caret, caret};
    const int start = selectionStart();
    const int end = start + static_cast<int>(selectedText().size());
    return {caret == start ? end : start, caret};
}

void MaskedDigitField::Select(Selection selection)
{
    selection_ = selection;
    const QScopedValueRollback changing(changing_, true);
    if (hasFocus() && selection.Length() > 0) {
        setSelection(selection.anchor, selection.caret - selection.anchor);
    } else {
        deselect();
        setCursorPosition(selection.caret);
    }
}

void MaskedDigitField::PlaceCursor(int position)
{
    Q_ASSERT(position >= 0 && position <= kEnd);
    Select(position < kEnd ? Selection{position + 1, position} : Selection{kEnd, kEnd});
}

void MaskedDigitField::BlankPlaces(int first, int end)
{
    QString shown = shown_;
    for (int i = first; i < end; ++i)
        shown[i] = kBlank;
    modified_ = true;
    ShowText(shown);
    PlaceCursor(first);
}

void MaskedDigitField::ShowText(const QString &shown)
{
    Q_ASSERT(shown.size() == MaxLength);
    shown_ = shown;
    const QScopedValueRollback changing(changing_, true);
    setText(shown); // also empties the box's undo history, so its Undo never has a step to take
}

void MaskedDigitField::Warn()
{
    emit WarningSound();
    platform::DefaultSound();
}

void MaskedDigitField::OnTextEdited()
{
    if (!changing_)
        externalEdit_ = true;
}

// The box's text changed by a way around the field: one of its own editing slots (insert, undo,
// del, a drop) or a setText from outside, such as a designer form's initial text.
void MaskedDigitField::OnTextChanged(const QString &text)
{
    if (changing_)
        return;
    const bool edited = std::exchange(externalEdit_, false);
    if (!edited) {
        // Set as a whole: the Text setter's rules.
        const QString shown = ShownFromValue(text.toLatin1().toStdString());
        const bool same = shown == shown_;
        if (!same)
            saved_ = shown;
        ShowText(shown);
        if (same)
            Select(selection_);
        else
            PlaceCursor(0);
        return;
    }
    // Edited: kept only when it still has three places and put nothing but digits into them.
    bool acceptable = text.size() == MaxLength;
    for (qsizetype i = 0; acceptable && i < text.size(); ++i)
        acceptable = text.at(i) == shown_.at(i) || IsDigit(text.at(i).unicode());
    if (!acceptable) {
        ShowText(shown_);
        Select(selection_);
        return;
    }
    if (text != shown_)
        modified_ = true;
    const Selection box = BoxSelection();
    ShowText(text);
    if (box.Length() >= 2)
        Select(box);
    else
        PlaceCursor(box.Length() == 1 ? box.Start() : box.caret);
}

void MaskedDigitField::RememberSelection()
{
    if (!changing_ && hasFocus())
        selection_ = BoxSelection();
}
