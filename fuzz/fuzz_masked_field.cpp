// The masked digit field on arbitrary strings: paste, the Text setter and the box's own setter.
// Input: two bytes choosing the starting shown text (one of the 11^3), one byte the selection's
// anchor and caret (0 to 3 each), one byte the operation, then the string.
// Checked for every input:
//  - Ctrl+V with the clipboard hook answering the string fills the places exactly as the paste
//    rules say (selected places blanked, one character a place from the first selected place or
//    the caret, digits kept, anything else a blank, the cursor after the last place filled), and
//    a clipboard that cannot be opened changes nothing;
//  - the box's own paste leaves three characters of digits and "_";
//  - the Text setter shows the value padded or cut to three, spaces as blanks, and reads back
//    through the field text rules;
//  - whatever happens, the shown text has exactly three characters, and Text() is the field text
//    of the shown text; after a paste those characters are digits and "_" only.
#include "Errors.h"
#include "MaskedDigitField.h"
#include "MaskedText.h"
#include "AppHooks.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

MaskedDigitField *field = nullptr;
int reportedErrors = 0;
std::string lastError;

[[noreturn]] void Fail(const std::string &what, const std::uint8_t *data, std::size_t size)
{
    std::fprintf(stderr, "property failed: %s\n  shown now '%s', input (%zu bytes):", what.c_str(),
                 qPrintable(field->ShownText()), size);
    for (std::size_t i = 0; i < size; ++i)
        std::fprintf(stderr, " %02x", data[i]);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool DigitsAndBlanks(const QString &shown)
{
    for (QChar c : shown)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(calc::kMaskBlank))
            return false;
    return true;
}

using Selection = MaskedDigitField::Selection;

// The paste rules, written out: returns the shown text and the place the cursor goes to.
QString ModelPaste(QString shown, Selection s, const QString &clip, int &cursor)
{
    const int first = s.End() > s.Start() ? s.Start() : s.caret;
    cursor = first;
    if (first >= 3)
        return shown;
    for (int i = s.Start(); i < s.End(); ++i)
        shown[i] = QLatin1Char(calc::kMaskBlank);
    for (char32_t c : clip.toUcs4()) {
        // The clipboard's 8-bit text ends at its first NUL.
        if (c == 0 || cursor >= 3)
            break;
        shown[cursor++] = (c >= U'0' && c <= U'9') ? QChar(static_cast<char16_t>(c)) : QLatin1Char(calc::kMaskBlank);
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps pointers to these for the application's whole life.
    static int argc = 1;
    static char name[] = "fuzz_masked_field";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    ui::SetErrorReporter([](std::exception_ptr error) {
        ++reportedErrors;
        try {
            std::rethrow_exception(error);
        } catch (const calc::Exception &e) {
            lastError = e.Message();
        } catch (...) {
            lastError = "(not an error of ours)";
        }
    });
    field = new MaskedDigitField;
    field->show();
    QApplication::setActiveWindow(field);
    field->setFocus();
    if (!QTest::qWaitForWindowActive(field) || !field->hasFocus()) {
        std::fprintf(stderr, "the field cannot get the keyboard focus here\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return -1;
    static const std::vector<std::string> texts = testsupport::AllShownTexts();
    const std::string &start = texts[(data[0] | data[1] << 8) % texts.size()];
    const std::string payload(reinterpret_cast<const char *>(data + 4), size - 4);

    field->SetText(calc::FieldTextFromShown(start));
    if (field->ShownText() != QString::fromLatin1(start))
        Fail("the Text setter did not show '" + start + "'", data, size);
    const int anchor = data[2] % 4, caret = (data[2] / 4) % 4;
    field->setSelection(anchor, caret - anchor);
    const Selection before = field->BoxSelection();
    const QString shownBefore = field->ShownText();

    const int errorsBefore = reportedErrors;
    bool pasted = false;
    switch (data[3] % 5) {
    case 0: // Ctrl+V, the clipboard holding the string as UTF-8
    case 1: { // Ctrl+V, the clipboard holding the string as raw UTF-16, lone surrogates and all
        const QString clip = data[3] % 5 == 0
                                 ? QString::fromUtf8(payload)
                                 : QString(reinterpret_cast<const QChar *>(payload.data()),
                                           static_cast<qsizetype>(payload.size() / 2));
        MaskedDigitField::SetClipboardReader([&clip](QClipboard::Mode) { return std::optional<QString>(clip); });
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        MaskedDigitField::SetClipboardReader({});
        int cursor = 0;
        const QString expected = ModelPaste(shownBefore, before, clip, cursor);
        if (field->ShownText() != expected)
            Fail("paste gave '" + field->ShownText().toStdString() + "', expected '" + expected.toStdString() + "'",
                 data, size);
        const Selection after = field->BoxSelection();
        const bool cursorRight = cursor < 3 ? after.anchor == cursor + 1 && after.caret == cursor
                                            : after.anchor == 3 && after.caret == 3;
        if (!cursorRight)
            Fail("cursor after paste at " + std::to_string(after.anchor) + "/" + std::to_string(after.caret) +
                     ", expected place " + std::to_string(cursor),
                 data, size);
        if (reportedErrors != errorsBefore)
            Fail("paste reported an error", data, size);
        pasted = true;
        break;
    }
    case 2: // the box's own paste, from the application's clipboard
        QGuiApplication::clipboard()->setText(QString::fromUtf8(payload));
        field->paste();
        pasted = true;
        break;
    case 3: { // the Text setter, bytes as they come
        field->SetText(payload);
        const std::string expected = calc::ShownTextFromValue(payload);
        if (field->ShownText() != QString::fromLatin1(expected.data(), static_cast<qsizetype>(expected.size())))
            Fail("the Text setter showed '" + field->ShownText().toStdString() + "'", data, size);
        break;
    }
    default: { // a clipboard that cannot be opened
        MaskedDigitField::SetClipboardReader([](QClipboard::Mode) { return std::optional<QString>(); });
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        MaskedDigitField::SetClipboardReader({});
        if (reportedErrors != errorsBefore + 1 || lastError != "Cannot open clipboard" ||
            field->ShownText() != shownBefore)
            Fail("a clipboard that cannot be opened: \"Cannot open clipboard\" and no change expected", data, size);
        pasted = true;
        break;
    }
    }

    const QString shown = field->ShownText();
    if (shown.size() != 3)
        Fail("shown text of " + std::to_string(shown.size()) + " characters", data, size);
    if (pasted && !DigitsAndBlanks(shown))
        Fail("a paste left something other than digits and blanks", data, size);
    if (field->Text() != calc::FieldTextFromShown(shown.toLatin1().toStdString()))
        Fail("Text() is not the field text of the shown text", data, size);
    return 0;
}
