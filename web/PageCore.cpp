// The web page's side of the core: the page's eleven fields held here, the four inputs as masked
// edit models, and the few calls the page's script makes into them. The script maps the browser's
// events to these calls and shows what they leave; every rule and every text comes from the core.
//
// Strings cross as UTF-8. A calculation answers with what it did, in order, as records separated by
// RS (0x1E), the parts of each separated by US (0x1F), so that the page can show each step as the
// window would, waiting on a dialog where the window waits on a modal message:
//   message US <text>                      a warning, shown before the calculation goes on
//   set US <field> US <text>               a field's new text (an input's as shown: "70_")
//   working US <field> US <line> [US ...]  how a result was found; after the run (and its error,
//                                          if any) the magnification's again, with what it means
//   error US <text>                        the error that stopped the calculation, as its box shows it
// The drawing of the latest calculation is asked for apart, as JSON (PageDrawing).
#include "DrawingJson.h"
#include "ErrorBoxText.h"
#include "Errors.h"
#include "MaskedEdit.h"
#include "NumberText.h"
#include "PageWording.h"
#include "ResultsWording.h"
#include "RunRecord.h"
#include "Telescope.h"
#include "TelescopeDrawing.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

using calc::Field;
using calc::MaskedEdit;

constexpr char kRecord = '\x1e';
constexpr char kPart = '\x1f';

std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

bool ValidField(int field) { return field >= 0 && field < static_cast<int>(calc::kFieldCount); }
bool ValidInput(int field) { return ValidField(field) && calc::IsInputField(static_cast<Field>(field)); }

// UTF-8 to code points; a byte that starts no valid sequence stands for U+FFFD, so that it is
// refused or pasted as a blank like any other character that is not a digit.
std::u32string CodePoints(std::string_view utf8)
{
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3F);
        }
        points += valid ? point : U'\uFFFD';
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return points;
}

// The page's form: the window's eleven fields, and what the latest calculation read and wrote.
class PageForm : public calc::TelescopeForm {
public:
    std::array<MaskedEdit, calc::kInputFields.size()> inputs;
    std::array<std::string, calc::kFieldCount> outputs; // 8-bit field texts; the inputs' unused
    // From the page (its elements, generated from the window's stored form): the unit shown
    // beside each field's box.
    std::array<std::string, calc::kFieldCount> units;

    std::string log; // what the calculation running now did, in the records described above

    // The latest calculation.
    calc::RunRecord latest;

    std::string FieldText(Field field) const override
    {
        return calc::IsInputField(field) ? inputs[Index(field)].Text() : outputs[Index(field)];
    }

    void SetFieldText(Field field, std::string_view text) override
    {
        if (calc::IsInputField(field)) {
            inputs[Index(field)].SetText(text);
            Record({"set", std::to_string(Index(field)), inputs[Index(field)].Shown()});
        } else {
            outputs[Index(field)] = text;
            Record({"set", std::to_string(Index(field)), calc::Utf8FromFieldText(text)});
        }
    }

    void ShowModalMessage(std::string_view text) override { Record({"message", calc::Utf8FromFieldText(text)}); }

    void RecordWorking(Field result, calc::Working working) override
    {
        Record({"working", std::to_string(Index(result)), WorkingText(result, working)});
    }

    void Calculate()
    {
        log.clear();
        latest = {};
        try {
            latest = calc::RecordRun(*this);
            if (latest.error)
                std::rethrow_exception(latest.error);
        } catch (const calc::Exception &e) {
            Record({"error", calc::Utf8FromFieldText(calc::ErrorBoxText(e.Message()))});
        } catch (const std::bad_alloc &) {
            Record({"error", calc::ErrorBoxText("Out of memory")});
        }
        ExplainMagnification();
    }

    // What «Копировать результаты» copies: empty while the latest calculation wrote no result.
    std::string CopiedText() const
    {
        if (!latest.WroteAny())
            return {};
        std::vector<calc::CopiedRow> rows;
        for (std::size_t i = 0; i < calc::kFieldCount; ++i) {
            const auto field = static_cast<Field>(i);
            // The inputs as the calculation read them, and only the results it wrote.
            if (calc::IsInputField(field) || latest.Wrote(field))
                rows.push_back({std::string(calc::FieldCaption(field)), calc::Utf8FromFieldText(latest.texts[i]), units[i]});
        }
        return calc::CopiedResultsText(title, rows, latest.useful, latest.quantities, units[Index(Field::edUT)]);
    }

    std::string title;

private:
    std::string WorkingText(Field result, const calc::Working &working) const
    {
        return calc::WorkingLine(working, calc::WorkingEndsWithUnit(result) ? std::string_view(units[Index(result)])
                                                                            : std::string_view());
    }

    // As the window does after a run, also after an error: a magnification this run wrote is
    // explained (the record says how), its working shown again with what it means.
    void ExplainMagnification()
    {
        const std::optional<calc::Working> &working = latest.workings[Index(Field::edUT)];
        if (!working || !latest.useful)
            return;
        std::vector<std::string> parts{"working", std::to_string(Index(Field::edUT)), WorkingText(Field::edUT, *working)};
        for (std::string &line : calc::UsefulMagnificationLines(*latest.useful))
            parts.push_back(std::move(line));
        Record(parts);
    }

    void Record(const std::vector<std::string> &parts)
    {
        if (!log.empty())
            log += kRecord;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0)
                log += kPart;
            log += parts[i];
        }
    }
};

PageForm &Form()
{
    static PageForm form;
    return form;
}

// The answer of the latest call that returns text, kept until the next such call.
const char *Answer(std::string text)
{
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

// The caret after the last place with nothing selected: a character typed there is lost.
bool AtEnd(const MaskedEdit &edit) { return edit.Selected() == MaskedEdit::Cursor(MaskedEdit::kEnd); }

MaskedEdit *Input(int field) { return ValidInput(field) ? &Form().inputs[static_cast<std::size_t>(field)] : nullptr; }

// A key of the browser (KeyboardEvent.key) as the field's rules name it.
MaskedEdit::KeyPress Describe(std::string_view key, bool shift, bool ctrl, bool alt)
{
    using Key = MaskedEdit::Key;
    MaskedEdit::KeyPress press{Key::other, shift, ctrl, alt};
    const bool letter = key.size() == 1;
    if (ctrl && letter && (key[0] == 'c' || key[0] == 'C'))
        press.key = Key::copy;
    else if (ctrl && letter && (key[0] == 'x' || key[0] == 'X'))
        press.key = Key::cut;
    else if (ctrl && letter && (key[0] == 'v' || key[0] == 'V'))
        press.key = Key::paste;
    else if (key == "Insert")
        press.key = ctrl ? Key::copy : shift ? Key::paste : Key::other;
    else if (key == "Delete")
        press.key = shift ? Key::cut : Key::del;
    else if (key == "Backspace")
        press.key = Key::backspace;
    else if (key == "ArrowLeft")
        press.key = Key::left;
    else if (key == "ArrowRight")
        press.key = Key::right;
    else if (key == "ArrowUp")
        press.key = Key::up;
    else if (key == "ArrowDown")
        press.key = Key::down;
    else if (key == "Home")
        press.key = Key::home;
    else if (key == "End")
        press.key = Key::end;
    else if (key == "Escape")
        press.key = Key::escape;
    else if (key == "Enter")
        press.key = Key::enter;
    else if (key == "Tab")
        press.key = Key::tab;
    else if (!ctrl && CodePoints(key).size() == 1)
        press.key = Key::character; // a key that types one character ("Dead", "F5" and the like type none)
    return press;
}

} // namespace

extern "C" {

// Keeps the application title and puts the window's initial texts into the inputs. The separator is
// read later (PageReadSeparator): the browser's number format costs its first caller some 10 ms, a
// quarter of the page's start, and nothing but a result needs it.
EMSCRIPTEN_KEEPALIVE void PageStart(const char *title)
{
    Form().title = title;
    for (Field field : calc::kInputFields)
        Form().inputs[Index(field)].SetText(calc::InitialText(field));
}

// The unit the page shows beside a field's box (from the window's stored form): the copied text
// and some workings end with it.
EMSCRIPTEN_KEEPALIVE void PageFieldUnit(int field, const char *unit)
{
    if (ValidField(field))
        Form().units[static_cast<std::size_t>(field)] = unit;
}

EMSCRIPTEN_KEEPALIVE const char *PageShown(int field)
{
    const MaskedEdit *edit = Input(field);
    return Answer(edit ? edit->Shown() : std::string());
}
EMSCRIPTEN_KEEPALIVE int PageAnchor(int field) { return Input(field) ? Input(field)->Selected().anchor : 0; }
EMSCRIPTEN_KEEPALIVE int PageCaret(int field) { return Input(field) ? Input(field)->Selected().caret : 0; }

// A key pressed in an input: 0 when the field leaves it to the page (Tab, plain Enter, Esc with
// nothing to undo, Alt combinations), 1 when the field took it and acted, 2 when it is a copy, cut
// or paste, which the browser's clipboard event then brings to PageCopy or PageCut, or its paste's
// input event to PageInput, 3 when it took it and refused the character it types: where the window
// beeps, and at the end position, where the window is silent but a fourth character is lost all the same.
EMSCRIPTEN_KEEPALIVE int PageKey(int field, const char *key, int shift, int ctrl, int alt)
{
    MaskedEdit *edit = Input(field);
    if (edit == nullptr)
        return 0;
    const MaskedEdit::KeyPress press = Describe(key, shift != 0, ctrl != 0, alt != 0);
    if (!edit->Claims(press))
        return 0;
    switch (press.key) {
    case MaskedEdit::Key::copy:
    case MaskedEdit::Key::cut:
    case MaskedEdit::Key::paste:
        return 2;
    case MaskedEdit::Key::character: {
        const bool beyond = AtEnd(*edit);
        return edit->Press(press, CodePoints(key)) > 0 || beyond ? 3 : 1;
    }
    default:
        edit->Press(press);
        return 1;
    }
}

// An input event the browser is about to make (InputEvent.inputType and its data), for what comes
// without a key (an on-screen keyboard, handwriting, dictation) and for a paste, which the page lets
// through to here, where it is applied by the field's paste rule. Returns 1 when the field acted on it
// by its rules, 3 when it refused a character typed so (as PageKey's 3), 0 for an edit the field does
// not make (the page then lets none happen).
EMSCRIPTEN_KEEPALIVE int PageInput(int field, const char *inputType, const char *data)
{
    MaskedEdit *edit = Input(field);
    if (edit == nullptr)
        return 0;
    const std::string_view type = inputType;
    if (type == "insertText" || type == "insertReplacementText") {
        bool refused = false;
        for (char32_t c : CodePoints(data)) {
            const bool beyond = AtEnd(*edit);
            refused = !edit->Type(c) || beyond || refused;
        }
        return refused ? 3 : 1;
    }
    if (type == "deleteContentBackward") {
        edit->Erase(MaskedEdit::Key::backspace);
    } else if (type == "deleteContentForward") {
        edit->Erase(MaskedEdit::Key::del);
    } else if (type == "insertFromPaste" || type == "insertFromDrop") {
        edit->Paste(CodePoints(data));
    } else {
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char *PageCopy(int field) { return Answer(Input(field) ? Input(field)->CopiedText() : ""); }
EMSCRIPTEN_KEEPALIVE const char *PageCut(int field) { return Answer(Input(field) ? Input(field)->Cut() : ""); }

// The selection the browser made (a click, a drag, select all), the caret at `caret`.
EMSCRIPTEN_KEEPALIVE void PageSelect(int field, int anchor, int caret)
{
    if (MaskedEdit *edit = Input(field))
        edit->Select({anchor, caret});
}
// 0 keyboard, 1 mouse, 2 returning to the page, 3 any other way.
EMSCRIPTEN_KEEPALIVE void PageFocus(int field, int reason)
{
    if (MaskedEdit *edit = Input(field); edit != nullptr && reason >= 0 && reason <= 3)
        edit->FocusIn(static_cast<MaskedEdit::FocusReason>(reason));
}
EMSCRIPTEN_KEEPALIVE void PageMouseRelease(int field)
{
    if (MaskedEdit *edit = Input(field))
        edit->MouseRelease();
}
// The browser changed the text by itself (an input method's composition, say): kept only as the
// field's rules keep such an edit. Returns 1 when kept.
EMSCRIPTEN_KEEPALIVE int PageEdit(int field, const char *text, int anchor, int caret)
{
    MaskedEdit *edit = Input(field);
    return edit != nullptr && edit->Edit(CodePoints(text), {anchor, caret}) ? 1 : 0;
}

// Reads the decimal separator from the browser, once: the page asks when it is idle after its
// start, and the first calculation, should it come first.
EMSCRIPTEN_KEEPALIVE void PageReadSeparator()
{
    static bool read = false;
    if (!read) {
        calc::RefreshDecimalSeparator();
        read = true;
    }
}

// Runs the calculation over the page's fields; answers with what it did (see the top of the file).
EMSCRIPTEN_KEEPALIVE const char *PageCalculate()
{
    PageReadSeparator();
    Form().Calculate();
    return Answer(Form().log);
}

// A result's text with its unit, the first line of its hover text.
EMSCRIPTEN_KEEPALIVE const char *PageResultWithUnit(int field)
{
    if (!ValidField(field) || calc::IsInputField(static_cast<Field>(field)))
        return Answer("");
    const auto index = static_cast<std::size_t>(field);
    return Answer(calc::ResultWithUnit(calc::Utf8FromFieldText(Form().outputs[index]), Form().units[index]));
}

EMSCRIPTEN_KEEPALIVE const char *PageCopiedText() { return Answer(Form().CopiedText()); }

// The drawing of the latest calculation as the core composes it, for web/drawing.js to paint (JSON:
// web/DrawingJson.h); before any calculation, the drawing of the sentence why there is none yet.
// `narrow` is 1 for a phone's column (the page below its 870 CSS pixels), where the wide frame
// would shrink the labels past reading; anything else gives the wide arrangement.
EMSCRIPTEN_KEEPALIVE const char *PageDrawing(int narrow)
{
    const auto arrangement = narrow == 1 ? calc::DrawingArrangement::Narrow : calc::DrawingArrangement::Wide;
    return Answer(web::DrawingJson(calc::ComposeTelescopeDrawing(Form().latest, arrangement)));
}

// A value of the page's link (?edDB=7&...) for an input: put in as typed into the whole field
// blanked first, so that "" leaves it empty and "12" shows '12_'; taken only when calc::IsLinkValue
// holds, and otherwise the field is left as it was. Returns 1 when taken.
EMSCRIPTEN_KEEPALIVE int PageFromLink(int field, const char *value)
{
    MaskedEdit *edit = Input(field);
    if (edit == nullptr || !calc::IsLinkValue(value))
        return 0;
    edit->SelectAll();
    edit->Erase(MaskedEdit::Key::del);
    for (char32_t c : CodePoints(value))
        edit->Type(c);
    return 1;
}

// An input's value for the page's link: the text the latest calculation read, trimmed.
EMSCRIPTEN_KEEPALIVE const char *PageLinkValue(int field)
{
    return Answer(ValidInput(field) ? Form().latest.texts[static_cast<std::size_t>(field)] : std::string());
}

// What the page says of the parts of its link it did not use ("name=value" each, US-separated).
EMSCRIPTEN_KEEPALIVE const char *PageLinkNotUsedText(const char *parts)
{
    std::vector<std::string> list;
    const std::string_view all = parts;
    for (std::size_t begin = 0; !all.empty() && begin <= all.size();) {
        const std::size_t end = std::min(all.find(kPart, begin), all.size());
        list.emplace_back(all.substr(begin, end - begin));
        begin = end + 1;
    }
    return Answer(calc::LinkPartsNotUsedText(list));
}

EMSCRIPTEN_KEEPALIVE const char *PageRefusedText() { return Answer(std::string(calc::RefusedCharacterText())); }
EMSCRIPTEN_KEEPALIVE const char *PagePreviousRunText() { return Answer(std::string(calc::PreviousRunText())); }
EMSCRIPTEN_KEEPALIVE const char *PageCopyDoneText() { return Answer(std::string(calc::CopyDoneText())); }
// A refused clipboard, as the window's error box shows it.
EMSCRIPTEN_KEEPALIVE const char *PageClipboardErrorText() { return Answer(calc::ErrorBoxText(calc::kCannotOpenClipboard)); }
EMSCRIPTEN_KEEPALIVE const char *PageWorkingButtonName(int field)
{
    return Answer(ValidField(field) ? calc::WorkingButtonName(static_cast<Field>(field)) : std::string());
}

} // extern "C"
