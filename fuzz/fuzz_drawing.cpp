// The telescope's drawing composed from arbitrary bytes, two ways.
// Input: the first byte chooses.
//  - Even: a window's run. The next twelve bytes are the four inputs' field texts, three characters
//    each, every byte a digit or a space (byte % 11, 10 for the space); the next byte's low bit the
//    decimal separator (full stop or comma). The calculation runs over them and the drawing is
//    composed from its record. Checked: a run that made the telescope's quantities is drawn (no
//    sentence), one that made none gives exactly its record's sentence.
//  - Odd: a record of texts from anywhere: the rest, split at each 0x1F, gives the eleven field
//    texts in field order (missing ones empty), taken as all written. Checked: nothing but a
//    drawing or a sentence comes of it, never an error.
// For every input, in both arrangements (wide and narrow): the drawing is sound (DrawingFault:
// inside its frame, each label in the font, no two overlapping, no line over a label), and it has a
// text alternative. For a window's run the two also agree on what the drawing says; texts from
// anywhere may fit one frame and not the other (a label of fifteen digits, say), and then that one
// gives its sentence.
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "TelescopeDrawing.h"
#include "TelescopeQuantities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char *what, const calc::TelescopeDrawing &drawing)
{
    std::fprintf(stderr, "fuzz_drawing: %s\n  sentence: %s\n  fault: %s\n", what, drawing.sentence.c_str(),
                 calc::DrawingFault(drawing).c_str());
    std::abort();
}

void Check(const calc::TelescopeDrawing &drawing)
{
    if (!calc::DrawingFault(drawing).empty())
        Fail("an unsound drawing", drawing);
    if (drawing.description.empty())
        Fail("no text alternative", drawing);
}

// Both arrangements of the record, each checked.
std::array<calc::TelescopeDrawing, 2> CheckBoth(const calc::RunRecord &record)
{
    std::array<calc::TelescopeDrawing, 2> both = {
        calc::ComposeTelescopeDrawing(record, calc::DrawingArrangement::Wide),
        calc::ComposeTelescopeDrawing(record, calc::DrawingArrangement::Narrow)};
    for (const calc::TelescopeDrawing &drawing : both)
        Check(drawing);
    return both;
}

// The scale's note differs between the arrangements (each states its own scale across and its own
// breaks), so their descriptions are compared up to it.
std::string Unscaled(const std::string &description)
{
    return description.substr(0, std::min(description.find(" Поперек оси"), description.find(" Ось с разрывом")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    calc::InitArithmeticMode();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        if (size < 14)
            return 0;
        calc::SetDecimalSeparator(data[13] % 2 == 0 ? '.' : ',');
        testsupport::MemoryForm form;
        for (std::size_t i = 0; i < calc::kInputFields.size(); ++i) {
            std::string text;
            for (std::size_t k = 0; k < 3; ++k) {
                const int code = data[1 + 3 * i + k] % 11;
                text += code == 10 ? ' ' : static_cast<char>('0' + code);
            }
            form.SetFieldText(calc::kInputFields[i], text);
        }
        const calc::RunRecord record = calc::RecordRun(form);
        const auto both = CheckBoth(record);
        for (const calc::TelescopeDrawing &drawing : both)
            if (record.quantities ? !drawing.sentence.empty() : drawing.sentence != record.sentence)
                Fail("a window's run not drawn as its record says", drawing);
        if (Unscaled(both[0].description) != Unscaled(both[1].description))
            Fail("the narrow arrangement says otherwise than the wide", both[1]);
    } else {
        calc::SetDecimalSeparator('.');
        std::array<std::string, calc::kFieldCount> texts;
        std::size_t field = 0;
        for (std::size_t i = 1; i < size && field < texts.size(); ++i) {
            if (data[i] == 0x1F)
                ++field;
            else
                texts[field] += static_cast<char>(data[i]);
        }
        calc::RunRecord record;
        record.ran = true;
        record.texts = texts;
        record.useful = calc::FindUsefulMagnification(texts[static_cast<std::size_t>(calc::Field::edDB)],
                                                      texts[static_cast<std::size_t>(calc::Field::edUT)]);
        calc::QuantitiesOrSentence found = calc::FindTelescopeQuantities(texts, true, record.useful);
        record.quantities = std::move(found.quantities);
        record.sentence = std::move(found.sentence);
        CheckBoth(record);
    }
    return 0;
}
