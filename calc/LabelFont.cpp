/*
 * Measures UTF-8 label text in whole pixels from a width table built into the program. Text is
 * decoded one code point at a time, and each code's advance comes from a direct array for low
 * codes or from a binary search of the table for the rest. Both the array and the fallback width
 * are worked out from that same table at compile time, so there is no state to set up and no order
 * of calls to keep.
 */
#include "LabelFont.h"

#include "LabelFontWidths.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace calc {
namespace {

using labelfont::kAdvances;

// Strict comparison, so a code listed twice fails the build as well as one out of order.
constexpr bool Ascending()
{
    for (std::size_t i = 1; i < kAdvances.size(); ++i)
        if (!(kAdvances[i - 1].code < kAdvances[i].code))
            return false;
    return true;
}
static_assert(Ascending(), "the width table is searched by code");

constexpr int Widest()
{
    int widest = 0;
    for (const labelfont::GlyphAdvance &glyph : kAdvances)
        widest = std::max(widest, int{glyph.pixels});
    return widest;
}
constexpr int kWidest = Widest();

// Rounded up: the drawn text never reaches beyond what is reserved for it.
constexpr int CeilDiv(int numerator, int denominator) { return (numerator + denominator - 1) / denominator; }

// The next code point of UTF-8 at i, i moved past it; U+FFFD for a byte that starts no sequence.
char32_t Next(std::string_view utf8, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    // A stray continuation byte has length 0. A sequence cut short by the end of the text also
    // moves on by one byte only, so nothing past the end is read and the callers' loops still
    // advance.
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
        ++i;
        return U'\uFFFD';
    }
    // The lead byte's payload bits come first, then six from each following byte: D0 96 gives
    // 0x10, then 0x10 << 6 | 0x16 = 0x416.
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; k < length; ++k)
        point = point << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    return point;
}

// The advances of the codes below kDirectCodes by code, 0 for none: the Latin and Cyrillic letters
// a label is made of, found without a search.
constexpr char32_t kDirectCodes = 0x460;
constexpr std::array<std::uint8_t, kDirectCodes> DirectAdvances()
{
    std::array<std::uint8_t, kDirectCodes> direct{};
    for (const labelfont::GlyphAdvance &glyph : kAdvances)
        if (glyph.code < kDirectCodes)
            direct[glyph.code] = glyph.pixels;
    return direct;
}
constexpr std::array<std::uint8_t, kDirectCodes> kDirect = DirectAdvances();

const labelfont::GlyphAdvance *Find(char32_t code)
{
    const auto *found = std::lower_bound(kAdvances.begin(), kAdvances.end(), code,
                                         [](const labelfont::GlyphAdvance &glyph, char32_t c) { return glyph.code < c; });
    // lower_bound stops at the first code not below the one sought, which may be a larger one.
    return found != kAdvances.end() && found->code == code ? found : nullptr;
}

} // namespace

int LabelPixels() { return labelfont::kTablePixels; }

bool LabelFontHas(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = Next(utf8, i);
        if (!(code < kDirectCodes && kDirect[code] != 0) && Find(code) == nullptr)
            return false;
    }
    return true;
}

int LabelWidth(std::string_view utf8)
{
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = Next(utf8, i);
        // A 0 here may also be a listed glyph without advance; Find tells the two apart.
        if (code < kDirectCodes && kDirect[code] != 0) {
            width += kDirect[code];
        } else {
            const labelfont::GlyphAdvance *glyph = Find(code);
            // A code missing from the table counts as the widest glyph.
            width += glyph != nullptr ? glyph->pixels : kWidest;
        }
    }
    return width;
}

int LabelAscent() { return CeilDiv(labelfont::kAscentUnits * labelfont::kTablePixels, labelfont::kUnitsPerEm); }
int LabelDescent() { return CeilDiv(labelfont::kDescentUnits * labelfont::kTablePixels, labelfont::kUnitsPerEm); }

} // namespace calc
