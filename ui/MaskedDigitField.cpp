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

using calc::MaskedEdit;
constexpr int kEnd = MaskedEdit::kEnd; // the end position, after the last place

static_assert(MaskedDigitField::MaxLength == static_cast<int>(calc::kMaskPlaces));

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

// The model's 8-bit text as the box shows it, one byte a character.
QString Latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::u32string CodePoints(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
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

    Show();
}

std::string MaskedDigitField::Text() const { return model_.Text(); }

void MaskedDigitField::SetText(std::string_view value)
{
    if (model_.SetText(value))
        Show();
}

QString MaskedDigitField::ShownText() const { return text(); }

QMenu *MaskedDigitField::CreateContextMenu()
{
    // Qt's own menu reaches the box's inserting editor directly, so the field builds its own with
    // the same translated captions.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    TakeBoxSelection();
    const Selection s = model_.Selected();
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
    add("edit-delete", "Delete", QKeySequence::UnknownKey, selected,
        [this] { Edit([](MaskedEdit &m) { m.Erase(MaskedEdit::Key::del); }); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, true, [this] { Edit(&MaskedEdit::SelectAll); });
    return menu;
}

bool MaskedDigitField::event(QEvent *e)
{
    // Keys the field acts on must reach it before any shortcut of the window; the others (plain
    // Enter, Tab, Esc with nothing to undo, Alt combinations) stay free for the window.
    if (e->type() == QEvent::ShortcutOverride) {
        e->setAccepted(model_.Claims(Describe(static_cast<QKeyEvent *>(e))));
        return true;
    }
    return QLineEdit::event(e);
}

MaskedEdit::KeyPress MaskedDigitField::Describe(const QKeyEvent *e)
{
    using Key = MaskedEdit::Key;
    const Qt::KeyboardModifiers mods = e->modifiers();
    MaskedEdit::KeyPress key{Key::other, (mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0,
                             (mods & Qt::AltModifier) != 0};
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key.key = Key::tab;
        return key;
    case Qt::Key_Escape:
        key.key = Key::escape;
        return key;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key.key = Key::enter;
        return key;
    default:
        break;
    }
    // Shift+Delete is a cut before it is a Delete.
    if (IsCopy(e))
        key.key = Key::copy;
    else if (IsCut(e))
        key.key = Key::cut;
    else if (IsPaste(e))
        key.key = Key::paste;
    else if (e->key() == Qt::Key_Left)
        key.key = Key::left;
    else if (e->key() == Qt::Key_Right)
        key.key = Key::right;
    else if (e->key() == Qt::Key_Up)
        key.key = Key::up;
    else if (e->key() == Qt::Key_Down)
        key.key = Key::down;
    else if (e->key() == Qt::Key_Home)
        key.key = Key::home;
    else if (e->key() == Qt::Key_End)
        key.key = Key::end;
    else if (e->key() == Qt::Key_Delete)
        key.key = Key::del;
    else if (e->key() == Qt::Key_Backspace)
        key.key = Key::backspace;
    else if (!TypedText(e).isEmpty())
        key.key = Key::character;
    return key;
}

void MaskedDigitField::keyPressEvent(QKeyEvent *e)
{
    if (!model_.Claims(Describe(e))) {
        e->ignore();
        return;
    }
    e->accept();
    HandleKey(e);
}

void MaskedDigitField::HandleKey(const QKeyEvent *e)
{
    const MaskedEdit::KeyPress key = Describe(e);
    switch (key.key) {
    case MaskedEdit::Key::copy:
        return ui::RunGuarded([this] { Copy(); });
    case MaskedEdit::Key::cut:
        return ui::RunGuarded([this] { Cut(); });
    case MaskedEdit::Key::paste:
        return ui::RunGuarded([this] { Paste(QClipboard::Clipboard); });
    default:
        break;
    }
    const std::u32string typed = key.key == MaskedEdit::Key::character ? CodePoints(TypedText(e)) : std::u32string();
    int refused = 0;
    Edit([&](MaskedEdit &m) { refused = m.Press(key, typed); });
    Warn(refused);
}

void MaskedDigitField::Paste(QClipboard::Mode mode)
{
    const std::optional<QString> clip = Reader()(mode);
    if (!clip)
        calc::Raise<calc::Exception>(calc::kCannotOpenClipboard);
    Edit([text = CodePoints(*clip)](MaskedEdit &m) { m.Paste(text); });
}

void MaskedDigitField::Copy()
{
    TakeBoxSelection();
    const std::string copied = model_.CopiedText();
    if (!copied.empty())
        ui::CopyToClipboard(Latin1(copied), *this);
}

void MaskedDigitField::Cut()
{
    TakeBoxSelection();
    if (model_.CopiedText().empty())
        return;
    Copy(); // raises when the clipboard took nothing, before anything is blanked
    Edit([](MaskedEdit &m) { m.Erase(MaskedEdit::Key::del); });
}

void MaskedDigitField::inputMethodEvent(QInputMethodEvent *e)
{
    // Composition is never shown: only committed characters count, each one as if typed.
    int refused = 0;
    Edit([&, typed = CodePoints(e->commitString())](MaskedEdit &m) {
        for (char32_t c : typed)
            refused += m.Type(c) ? 0 : 1;
    });
    Warn(refused);
    e->accept();
}

void MaskedDigitField::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        model_.FocusIn(MaskedEdit::FocusReason::keyboard);
        break;
    case Qt::MouseFocusReason:
        // The click itself places the caret: the box's selection stands.
        model_.FocusIn(MaskedEdit::FocusReason::mouse);
        return;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        model_.FocusIn(MaskedEdit::FocusReason::returning);
        break;
    default:
        model_.FocusIn(MaskedEdit::FocusReason::other);
        break;
    }
    Select(model_.Selected());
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
    if (hasFocus())
        Edit(&MaskedEdit::MouseRelease);
}

void MaskedDigitField::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void MaskedDigitField::TakeBoxSelection()
{
    if (hasFocus())
        model_.Select(BoxSelection());
}

template <class Operation>
void MaskedDigitField::Edit(Operation operation)
{
    TakeBoxSelection();
    std::invoke(operation, model_);
    Show();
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

void MaskedDigitField::Show()
{
    ShowText(Latin1(model_.Shown()));
    Select(model_.Selected());
}

// The box shows the selection only while the field has the focus; the model keeps it all along.
void MaskedDigitField::Select(Selection selection)
{
    const QScopedValueRollback changing(changing_, true);
    if (hasFocus() && selection.Length() > 0) {
        setSelection(selection.anchor, selection.caret - selection.anchor);
    } else {
        deselect();
        setCursorPosition(selection.caret);
    }
}

void MaskedDigitField::ShowText(const QString &shown)
{
    Q_ASSERT(shown.size() == MaxLength);
    const QScopedValueRollback changing(changing_, true);
    setText(shown); // also empties the box's undo history, so its Undo never has a step to take
}

void MaskedDigitField::Warn(int times)
{
    for (int i = 0; i < times; ++i) {
        emit WarningSound();
        platform::DefaultSound();
    }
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
    if (!std::exchange(externalEdit_, false)) {
        // Set as a whole: the Text setter's rules. A text the same as shown leaves the selection.
        model_.SetText(text.toLatin1().toStdString());
        Show();
        return;
    }
    // Edited: kept only when it still has three places and put nothing but digits into them.
    model_.Edit(CodePoints(text), BoxSelection());
    Show();
}

void MaskedDigitField::RememberSelection()
{
    if (!changing_ && hasFocus())
        model_.Select(BoxSelection());
}
