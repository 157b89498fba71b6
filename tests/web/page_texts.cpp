// What the native core writes for the inputs the browser tests type into the page, computed at test
// time so that the page is held to the core as built here, not to texts copied into the test.
// Reads one case a line from standard input: the decimal separator, then the four inputs' field
// texts (edDB, edDK, edOSB, edOSK), separated by tabs. The units the page shows beside the focal
// lengths and the resolving power come as arguments, in that order, since a working ends with them.
// Writes one JSON object a line: the messages shown, each field's text after the calculation, each
// result's working lines and the error box's text (empty when none).
#include "ErrorBoxText.h"
#include "Errors.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "ResultsWording.h"
#include "X87.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Json(std::string_view utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            (out += '\\') += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string JsonList(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i > 0 ? "," : "") + Json(items[i]);
    return out + "]";
}

} // namespace

int main(int argc, char **argv)
{
    using calc::Field;
    const std::string focalUnit = argc > 1 ? argv[1] : "", angleUnit = argc > 2 ? argv[2] : "";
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
        std::string error;
        try {
            calc::Button1Click(form);
        } catch (const calc::Exception &e) {
            error = calc::Utf8FromFieldText(calc::ErrorBoxText(e.Message()));
        }
        std::string fields = "{", workings = "{";
        for (std::size_t i = 0; i < calc::kFieldCount; ++i) {
            const auto field = static_cast<Field>(i);
            const std::string name(calc::FieldName(field));
            fields += (i > 0 ? "," : "") + Json(name) + ":" + Json(calc::Utf8FromFieldText(form.FieldText(field)));
            if (const auto &recorded = form.WorkingOf(field)) {
                const std::string &unit = field == Field::edRST ? angleUnit : focalUnit;
                std::vector<std::string> lines{
                    calc::WorkingLine(recorded->working, calc::WorkingEndsWithUnit(field) ? unit : std::string())};
                if (field == Field::edUT)
                    if (const auto useful = calc::FindUsefulMagnification(form.FieldText(Field::edDB), form.FieldText(field)))
                        for (std::string &usefulLine : calc::UsefulMagnificationLines(*useful))
                            lines.push_back(std::move(usefulLine));
                workings += (workings.size() > 1 ? "," : "") + Json(name) + ":" + JsonList(lines);
            }
        }
        std::vector<std::string> messages;
        for (const std::string &message : form.Messages())
            messages.push_back(calc::Utf8FromFieldText(message));
        std::cout << "{\"messages\":" << JsonList(messages) << ",\"fields\":" << fields << "},\"workings\":" << workings
                  << "},\"error\":" << Json(error) << "}\n";
    }
    return 0;
}
