// What an operation of either implementation of the arithmetic gave, for the tests that hold the two
// side by side: the fields of its result, or the error it raised, and how a report writes them.
#pragma once

#include "Errors.h"
#include "Extended80.h"

#include <QString>

namespace testsupport {

struct ArithmeticOutcome {
    calc::extended80::Fields value{0, 0};
    QString kind; // the error kind; empty when the operation succeeded
    QString message;

    // The same error, or no error and the same 80 bits.
    bool operator==(const ArithmeticOutcome &other) const
    {
        return kind == other.kind && message == other.message && (!kind.isEmpty() || value == other.value);
    }
};

// The fields as "sign-exponent:significand" in hexadecimal: "3fff:8000000000000000" is 1.
inline QString Hex(calc::extended80::Fields f)
{
    return QString::asprintf("%04x:%016llx", f.signExponent, static_cast<unsigned long long>(f.significand));
}

// The fields, or the error's kind and text.
inline QString Describe(const ArithmeticOutcome &outcome)
{
    return outcome.kind.isEmpty() ? Hex(outcome.value) : outcome.kind + " \"" + outcome.message + "\"";
}

// Runs `run`, which returns the fields of a result, and keeps what it gave.
template <class Run>
ArithmeticOutcome Capture(Run run)
{
    try {
        return {run(), {}, {}};
    } catch (const calc::Exception &error) {
        return {{0, 0}, error.KindName(), QString::fromStdString(error.Message())};
    }
}

} // namespace testsupport
