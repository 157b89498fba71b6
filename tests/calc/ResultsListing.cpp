// Writes to standard output what the calculation shows for every input the window can take, one line
// a calculation: the result texts, the messages, the error, the workings and the useful
// magnifications. Built once over each implementation of the arithmetic (results-listing-x87,
// results-listing-software); tst_softwareresults runs both and compares the listings line by line.
//
// Which result depends on which input keeps it short, under each separator:
//  - powers: every pair of optical powers 0-100 and a sample of out-of-range and blank ones, at the
//    diameter the window opens with: the focal lengths, the magnification, the limiting magnitude
//    and every working, and the useful magnifications for that diameter;
//  - diameters: every objective diameter 0-999 and a sample of blank and broken ones, with every
//    objective power 0-100 and the sample, at the eyepiece power the window opens with: the
//    resolving power, the relative aperture and the light-gathering power, and the useful
//    magnifications for that diameter and that magnification;
//  - the telescope's build: every pair of powers and the sample again, at the diameters the window
//    opens with and at 999 cm: the length, the exit pupil's distance and the field with their
//    workings, and the drawing, every shape and text of it and its text alternative, as a 64-bit
//    FNV-1a digest (in full it would make the listing some forty times longer).
// TELESCOPE_TEST_FRACTION below 1 (the sanitizer build) takes every n-th diameter only.
#include "Errors.h"
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "NumberText.h"
#include "RunRecord.h"
#include "Telescope.h"
#include "TelescopeDrawing.h"
#include "TestSupport.h"
#include "UsefulMagnification.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace calc;

namespace {

// Field texts as a user types them: digits in the three places, "" for none at all.
const std::vector<std::string> kPowerSample = {"", "101", "102", "200", "999", "1 0", "5 5", " 5", "  7", " 10"};
const std::vector<std::string> kDiameterSample = {"", "1 3", "0 0", " 5", "  7", " 10", "9 9"};

std::vector<std::string> Range(int last, const std::vector<std::string> &sample)
{
    std::vector<std::string> texts;
    for (int i = 0; i <= last; ++i)
        texts.push_back(std::to_string(i));
    texts.insert(texts.end(), sample.begin(), sample.end());
    return texts;
}

// A memory form that works out the useful magnifications as the window does, when the
// magnification's working comes in.
class ListingForm : public testsupport::MemoryForm {
public:
    void RecordWorking(Field result, Working working) override
    {
        MemoryForm::RecordWorking(result, std::move(working));
        if (result == Field::edUT)
            useful = FindUsefulMagnification(FieldText(Field::edDB), FieldText(Field::edUT));
    }

    std::optional<UsefulMagnification> useful;
};

class Listing {
public:
    void Text(std::string_view text)
    {
        line_ += '|';
        line_ += text;
    }

    void Run(char section, char separator, const std::string &db, const std::string &osb, const std::string &osk,
             const std::vector<Field> &shown, bool workings)
    {
        ListingForm form;
        form.SetFieldText(Field::edDB, db);
        form.SetFieldText(Field::edOSB, osb);
        form.SetFieldText(Field::edOSK, osk);
        line_ = {section, ' ', separator, ' '};
        line_ += '[' + form.FieldText(Field::edDB) + "][" + form.FieldText(Field::edOSB) + "][" +
                 form.FieldText(Field::edOSK) + ']';
        try {
            Button1Click(form);
            Text("ok");
        } catch (const Exception &error) {
            Text(std::string(error.KindName()) + ": " + error.Message());
        }
        for (Field field : shown)
            Text(form.FieldText(field));
        for (const std::string &message : form.Messages())
            Text("message " + message);
        if (workings) {
            for (Field field : kOutputFields) {
                if (const auto &recorded = form.WorkingOf(field)) {
                    std::string text(recorded->working.pattern);
                    for (const std::string &number : recorded->working.numbers)
                        text += " ; " + number;
                    Text(text);
                }
            }
        }
        if (form.useful) {
            const UsefulMagnification &u = *form.useful;
            Text("useful " + u.diameterMillimetres + " " + u.magnification + " " + u.exitPupil + " " + u.lowest + " " +
                 u.highest + " " + std::to_string(static_cast<int>(u.verdict)));
        }
        line_ += '\n';
        std::fwrite(line_.data(), 1, line_.size(), stdout);
    }

    void RunBuild(char separator, const std::string &diameter, const std::string &osb, const std::string &osk)
    {
        testsupport::MemoryForm form;
        form.SetFieldText(Field::edDB, diameter);
        form.SetFieldText(Field::edDK, diameter == "999" ? "999" : std::string(InitialText(Field::edDK)));
        form.SetFieldText(Field::edOSB, osb);
        form.SetFieldText(Field::edOSK, osk);
        line_ = {'G', ' ', separator, ' '};
        line_ += '[' + form.FieldText(Field::edDB) + "][" + form.FieldText(Field::edOSB) + "][" +
                 form.FieldText(Field::edOSK) + ']';
        const RunRecord record = RecordRun(form);
        Text(record.sentence);
        if (record.quantities) {
            const TelescopeQuantities &q = *record.quantities;
            std::vector<const Quantity *> quantities{&q.length, &q.exitPupilDistance};
            if (q.field) {
                for (const Quantity *part : {&q.field->degrees, &q.field->arcminutes})
                    quantities.push_back(part);
                for (const std::optional<Quantity> *part : {&q.field->fullLight, &q.field->apparent})
                    if (*part)
                        quantities.push_back(&**part);
            }
            for (const Quantity *quantity : quantities) {
                std::string text(quantity->working.pattern);
                for (const std::string &number : quantity->working.numbers)
                    text += " ; " + number;
                Text(text);
            }
            Text(q.fieldSentence);
        }
        const TelescopeDrawing drawing = ComposeTelescopeDrawing(record);
        std::uint64_t digest = 0xcbf29ce484222325; // FNV-1a 64
        const auto add = [&](std::string_view bytes) {
            for (char c : bytes)
                digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3;
        };
        std::string shapes = std::to_string(drawing.width) + 'x' + std::to_string(drawing.height);
        for (const DrawingShape &shape : drawing.shapes) {
            shapes += ';' + std::to_string(int(shape.role)) + ',' + std::to_string(int(shape.kind)) + ',' +
                      std::to_string(shape.radius) + ',' + std::to_string(shape.closed) + ',' +
                      std::to_string(int(shape.anchor)) + ',' + shape.text;
            for (const DrawingPoint &point : shape.points)
                shapes += ',' + std::to_string(point.x) + ' ' + std::to_string(point.y);
        }
        add(shapes);
        add(drawing.description);
        add(drawing.sentence);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
        Text(std::string("drawing ") + hex + " " + std::to_string(drawing.shapes.size()));
        line_ += '\n';
        std::fwrite(line_.data(), 1, line_.size(), stdout);
    }

private:
    std::string line_;
};

} // namespace

int main()
{
    InitArithmeticMode();
    const std::vector<std::string> powers = Range(100, kPowerSample);
    const std::vector<std::string> diameters = Range(999, kDiameterSample);
    const int step = std::max(1, static_cast<int>(std::lround(1 / testsupport::TestFraction())));
    const std::string db = std::string(InitialText(Field::edDB)), osk = std::string(InitialText(Field::edOSK));

    Listing listing;
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(separator);
        for (const std::string &objective : powers)
            for (const std::string &eyepiece : powers)
                listing.Run('P', separator, db, objective, eyepiece,
                            {Field::edFRB, Field::edFRK, Field::edUT, Field::edPZV}, true);
        for (std::size_t d = 0; d < diameters.size(); d += static_cast<std::size_t>(step))
            for (const std::string &objective : powers)
                listing.Run('D', separator, diameters[d], objective, osk, {Field::edRST, Field::edOO, Field::edSS},
                            false);
        for (const std::string &diameter : {db, std::string("999")})
            for (const std::string &objective : powers)
                for (const std::string &eyepiece : powers)
                    listing.RunBuild(separator, diameter, objective, eyepiece);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
