#include "NumberText.h"

#include "UserLocale.h"

namespace calc {
namespace {

// Process-wide; read and changed on the one user-interface thread only.
char separator = '.';

} // namespace

char DecimalSeparator() { return separator; }

void SetDecimalSeparator(char newSeparator) { separator = newSeparator; }

void RefreshDecimalSeparator() { separator = platform::UserDecimalSeparator(); }

} // namespace calc
