// What the native core writes for the inputs the browser tests type into the page, computed at test
// time so that the page is held to the core as built here, not to texts copied into the test.
//
// Arguments: the application title, then FIELD=UNIT for every field whose unit the page shows
// beside its box ("edDB=см"; a field not named has none). Reads one case a line from standard input:
// the decimal separator, then the four inputs' field texts (edDB, edDK, edOSB, edOSK), separated by
// tabs. Writes one JSON object a line: the messages shown, each field's text after the calculation,
// each result's working lines as its box explains them after the run, the error box's text (empty
// when none), each field's accessible name, each result's hover text, and the text «Копировать
// результаты» copies (empty when no result was written).
#include "ErrorBoxText.h"
#include "Errors.h"
#include "JsonText.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "ResultsWording.h"
#include "RunRecord.h"

#include <array>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using calc::Field;

std::string JsonList(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i > 0 ? "," : "") + web::JsonString(items[i]);
    return out + "]";
}

std::optional<Field> FieldNamed(std::string_view name)
{
    for (std::size_t i = 0; i < calc::kFieldCount; ++i)
        if (calc::FieldName(static_cast<Field>(i)) == name)
            return static_cast<Field>(i);
    return std::nullopt;
}

std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "page_texts: usage: page_texts TITLE [FIELD=UNIT...] < cases\n";
        return 2;
    }
    const std::string title = argv[1];
    std::array<std::string, calc::kFieldCount> units;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::size_t equals = argument.find('=');
        const std::optional<Field> field = FieldNamed(argument.substr(0, equals));
        if (equals == std::string_view::npos || !field) {
            std::cerr << "page_texts: not FIELD=UNIT: " << argument << '\n';
            return 2;
        }
        units[Index(*field)] = argument.substr(equals + 1);
    }

    calc::InitArithmeticMode();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> parts;
        std::istringstream stream(line);
        for (std::string part; std::getline(stream, part, '\t');)
            parts.push_back(part);
        if (parts.size() != 5 || parts[0].size() != 1) {
            std::cerr << "page_texts: a case is a separator and four field texts, tab-separated\n";
            return 2;
        }
        calc::SetDecimalSeparator(parts[0][0]);
        testsupport::MemoryForm form;
        for (std::size_t i = 0; i < calc::kInputFields.size(); ++i)
            form.SetFieldText(calc::kInputFields[i], parts[i + 1]);
        // As the window explains and copies a run: from its record.
        const calc::RunRecord record = calc::RecordRun(form);
        const std::string error =
            record.error ? calc::Utf8FromFieldText(calc::ErrorBoxText(record.errorMessage)) : std::string();
        const std::optional<calc::UsefulMagnification> &useful = record.useful;
        std::string fields = "{", workings = "{", names = "{", hovers = "{";
        std::vector<calc::CopiedRow> rows;
        bool written = false;
        for (std::size_t i = 0; i < calc::kFieldCount; ++i) {
            const auto field = static_cast<Field>(i);
            const std::string name(calc::FieldName(field));
            const std::string text = calc::Utf8FromFieldText(form.FieldText(field));
            fields += (i > 0 ? "," : "") + web::JsonString(name) + ":" + web::JsonString(text);
            names += (i > 0 ? "," : "") + web::JsonString(name) + ":" + web::JsonString(calc::FieldAccessibleName(field, units[i]));
            const std::string caption(calc::FieldCaption(field));
            if (calc::IsInputField(field))
                rows.push_back({caption, calc::Utf8FromFieldText(calc::TrimText(form.FieldText(field))), units[i]});
            // The hover text: nothing over an empty result, else the result with its unit, then how
            // this run found it.
            std::string hover = text.empty() ? std::string() : calc::ResultWithUnit(text, units[i]);
            if (const auto &recorded = form.WorkingOf(field)) {
                std::vector<std::string> lines{
                    calc::WorkingLine(recorded->working, calc::WorkingEndsWithUnit(field) ? units[i] : std::string())};
                if (field == Field::edUT && useful)
                    for (std::string &usefulLine : calc::UsefulMagnificationLines(*useful))
                        lines.push_back(std::move(usefulLine));
                for (const std::string &workingLine : lines)
                    (hover += '\n') += workingLine;
                workings += (workings.size() > 1 ? "," : "") + web::JsonString(name) + ":" + JsonList(lines);
                rows.push_back({caption, text, units[i]});
                written = true;
            }
            if (!calc::IsInputField(field))
                hovers += (hovers.size() > 1 ? "," : "") + web::JsonString(name) + ":" + web::JsonString(hover);
        }
        const std::string copied =
            written ? calc::CopiedResultsText(title, rows, useful, record.quantities, units[Index(Field::edUT)]) : std::string();
        std::vector<std::string> messages;
        for (const std::string &message : form.Messages())
            messages.push_back(calc::Utf8FromFieldText(message));
        std::cout << "{\"messages\":" << JsonList(messages) << ",\"fields\":" << fields << "},\"workings\":" << workings
                  << "},\"error\":" << web::JsonString(error) << ",\"names\":" << names << "},\"hovers\":" << hovers
                  << "},\"copied\":" << web::JsonString(copied)
                  << "}\n";
    }
    return 0;
}
