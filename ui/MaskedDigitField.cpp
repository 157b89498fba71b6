#include "MaskedDigitField.h"
