// The telescope calculation run by the calculate button: it reads the four input fields, puts in
// defaults for empty ones, and writes seven results into the output fields one step at a time.
// It keeps no state: everything comes from the fields' texts, including its own earlier results.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

enum class Field {
    edDB,  // objective lens diameter, cm (input)
    edDK,  // eyepiece lens diameter, cm (input)
    edOSB, // objective lens optical power, diopters (input)
    edOSK, // eyepiece lens optical power, diopters (input)
    edFRB, // objective focal length, cm
    edFRK, // eyepiece focal length, cm
    edUT,  // magnification
    edPZV, // limiting stellar magnitude
    edRST, // resolving power, arcseconds
    edOO,  // relative aperture
    edSS,  // light-gathering power
};
inline constexpr std::size_t kFieldCount = 11;

// The inputs, and the results in the order the calculation writes them.
inline constexpr std::array kInputFields = {Field::edDB, Field::edDK, Field::edOSB, Field::edOSK};
inline constexpr std::array kOutputFields = {Field::edFRB, Field::edFRK, Field::edUT, Field::edPZV,
                                             Field::edRST, Field::edOO,  Field::edSS};
static_assert(kInputFields.size() + kOutputFields.size() == kFieldCount);

std::string_view FieldName(Field field);
// The field's caption in UTF-8, the same in the window and on the web page: its line in the copied
// results, and with its unit the name a screen reader reads for its box.
//   edDB -> "Диаметр линзы объектива",  edSS -> "Светосила"
std::string_view FieldCaption(Field field);
bool IsInputField(Field field);

// The text a field holds when the window opens: "7  ", "3  ", "1  ", "20 " for the four inputs (the
// masked field's text, blanks as spaces), empty for every result.
std::string_view InitialText(Field field);

inline constexpr int kMillimetresPerCentimetre = 10;

// How a result was found: its formula, with the number texts its step read (trimmed) and wrote.
// The pattern is UTF-8 with %1, %2, ... standing for numbers[0], numbers[1], ..., the last being the
// result as written; the numbers are field texts (8-bit, under the current decimal separator), the
// calculation's own constants written as number text too:
//   edFRB after an objective power of 1:  "F = %1 / %2 = %3", {"100", "1", "100"}
//   edPZV after a magnification of 20:    "m = %1 · lg %2 + %3 = %4", {"5", "20", "2.1", "8.6"}
struct Working {
    std::string_view pattern;
    std::vector<std::string> numbers;
};

// What the calculation needs of the window around it.
class TelescopeForm {
public:
    virtual ~TelescopeForm() = default;
    // An input field's text is its masked field text: three or more characters, digits and spaces.
    virtual std::string FieldText(Field field) const = 0;
    virtual void SetFieldText(Field field, std::string_view text) = 0;
    // Shows a modal message and returns once the user has closed it.
    virtual void ShowModalMessage(std::string_view text) = 0;
    // Told right after a result has been written, how it was found. A form with no use for it
    // leaves it be.
    virtual void RecordWorking(Field /*result*/, Working /*working*/) {}
};

// Runs the calculation. Raises the first error it meets (EConvertError, ERangeError, EZeroDivide,
// EInvalidOp, EOverflow); the results written before it stay in their fields.
void Button1Click(TelescopeForm &form);

} // namespace calc
