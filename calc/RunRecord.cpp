#include "RunRecord.h"

#include "Errors.h"
#include "NumberText.h"

#include <algorithm>
#include <utility>

namespace calc {
namespace {

// The form as the calculation sees it: every call passed on, and each working kept for the record
// as it is told.
class RecordingForm final : public TelescopeForm {
public:
    RecordingForm(TelescopeForm &form, RunRecord &record) : form_(form), record_(record) {}

    std::string FieldText(Field field) const override { return form_.FieldText(field); }
    void SetFieldText(Field field, std::string_view text) override { form_.SetFieldText(field, text); }
    void ShowModalMessage(std::string_view text) override { form_.ShowModalMessage(text); }
    void RecordWorking(Field result, Working working) override
    {
        record_.workings[static_cast<std::size_t>(result)] = working;
        form_.RecordWorking(result, std::move(working));
    }

private:
    TelescopeForm &form_;
    RunRecord &record_;
};

} // namespace

bool RunRecord::WroteAny() const
{
    return std::any_of(kOutputFields.begin(), kOutputFields.end(), [this](Field result) { return Wrote(result); });
}

RunRecord RecordRun(TelescopeForm &form)
{
    RunRecord record;
    record.ran = true;
    RecordingForm recording(form, record);
    try {
        Button1Click(recording);
    } catch (const Exception &e) {
        record.error = std::current_exception();
        record.errorMessage = e.Message();
    } catch (...) {
        record.error = std::current_exception();
    }

    for (Field input : kInputFields)
        record.texts[static_cast<std::size_t>(input)] = TrimText(form.FieldText(input));
    for (Field result : kOutputFields)
        if (record.Wrote(result))
            record.texts[static_cast<std::size_t>(result)] = form.FieldText(result);

    // From the fields as the run left them, whatever the order of its steps: only a magnification
    // this run wrote is explained, beside the diameter it ran with.
    if (record.Wrote(Field::edUT))
        record.useful = FindUsefulMagnification(form.FieldText(Field::edDB), form.FieldText(Field::edUT));

    const bool wroteAll =
        std::all_of(kOutputFields.begin(), kOutputFields.end(), [&](Field result) { return record.Wrote(result); });
    QuantitiesOrSentence found = FindTelescopeQuantities(record.texts, wroteAll && !record.error, record.useful);
    record.quantities = std::move(found.quantities);
    record.sentence = std::move(found.sentence);
    return record;
}

} // namespace calc
