// How QtTest writes an extended number of the software implementation when a comparison fails: its
// fields and, for a canonical encoding, its 18 digits by the exact reference. Found by QTest through
// the type's namespace; the x87's long double QTest writes itself.
#pragma once

#include "ExactDecimal.h"
#include "SoftwareArithmetic.h"

#include <QByteArray>

#include <cstdio>
#include <string>

namespace calc::software {

inline char *toString(const Extended &value)
{
    const extended80::Fields fields = value.Fields();
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", fields.signExponent, static_cast<unsigned long long>(fields.significand));
    std::string written = text;
    const bool integerBit = (fields.significand & extended80::kIntegerBit) != 0;
    if (fields.ExponentField() == extended80::kExponentMask || integerBit == (fields.ExponentField() != 0))
        written += " (" + exact::GeneralText({fields.significand, fields.signExponent}, 18, 0, '.') + ")";
    return qstrdup(written.c_str());
}

} // namespace calc::software
