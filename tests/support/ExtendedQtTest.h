// How QtTest writes an extended number of the software implementation when a comparison fails: its
// fields and, through long double (LongDouble.h), its value. Found by QTest through the type's
// namespace; the x87's long double QTest writes itself.
#pragma once

#include "LongDouble.h"
#include "SoftwareArithmetic.h"

#include <QByteArray>

#include <cstdio>

namespace calc::software {

inline char *toString(const Extended &value)
{
    const extended80::Fields fields = value.Fields();
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", fields.signExponent,
                  static_cast<unsigned long long>(fields.significand), testsupport::LongDoubleOfFields(fields));
    return qstrdup(text);
}

} // namespace calc::software
