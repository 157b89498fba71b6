#include "SoftwareArithmetic.h"

#include "ArithmeticFaults.h"
#include "Wide.h"

#include <compare>
#include <utility>

namespace calc::software {
namespace {

using namespace extended80;

// In the 64 bits below a significand's last place: half a unit of that place.
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

enum class Kind { Zero, Finite, Infinity, QuietNaN, SignallingNaN, Unsupported };

// A number taken apart. A finite one is significand * 2^(exponent - kExponentBias - 63) with the
// integer bit set: a subnormal or pseudo-denormal operand is normalized, its exponent then below 1.
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;

    bool NaNOrUnsupported() const
    {
        return kind == Kind::QuietNaN || kind == Kind::SignallingNaN || kind == Kind::Unsupported;
    }
};

Unpacked Unpack(Fields fields)
{
    const bool negative = fields.Negative();
    const int field = fields.ExponentField();
    const std::uint64_t significand = fields.significand;
    if (field == kExponentMask) {
        if ((significand & kIntegerBit) == 0)
            return {Kind::Unsupported, negative, field, significand};
        if (significand == kIntegerBit)
            return {Kind::Infinity, negative, field, significand};
        return {(significand & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN, negative, field, significand};
    }
    if (field == 0) {
        if (significand == 0)
            return {Kind::Zero, negative, 0, 0};
        const int shift = std::countl_zero(significand);
        return {Kind::Finite, negative, kMinNormalField - shift, significand << shift};
    }
    if ((significand & kIntegerBit) == 0)
        return {Kind::Unsupported, negative, field, significand};
    return {Kind::Finite, negative, field, significand};
}

constexpr Fields Signed(Fields fields, bool negative)
{
    return {fields.significand, static_cast<std::uint16_t>(fields.signExponent | (negative ? kSignMask : 0))};
}

// (high:low) shifted right by `shift` bits; any bit shifted out sets the lowest, so that the
// rounding below still sees that the value lies above the truncated one.
void ShiftRightSticky(std::uint64_t &high, std::uint64_t &low, int shift)
{
    const Wide value = Wide{high} << 64 | low;
    Wide shifted;
    if (shift >= 128)
        shifted = value != 0 ? 1 : 0;
    else
        shifted = value >> shift | ((value & ((Wide{1} << shift) - 1)) != 0 ? 1 : 0);
    high = static_cast<std::uint64_t>(shifted >> 64);
    low = static_cast<std::uint64_t>(shifted);
}

// The rounding every operation ends in: (significand + extra / 2^64) * 2^(exponent - kExponentBias
// - 63), the significand's integer bit set and extra holding the bits below it (its lowest bit set
// when any further bit was), rounded to nearest with ties to the even significand, as the x87
// rounds under the arithmetic mode. An exponent below 1 gives a subnormal or zero with underflow
// masked: the exact value rounded once to the subnormals' places, or the smallest normal where it
// rounds up into it. An exponent beyond the largest gives the overflow fault.
Fields RoundAndPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra, unsigned &faults)
{
    if (exponent < kMinNormalField) {
        // Field 0 scales like field 1: the significand moves right by the difference.
        ShiftRightSticky(significand, extra, kMinNormalField - exponent);
        exponent = 0;
    }
    if (extra > kHalf || (extra == kHalf && (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of the top: the next binade
            significand = kIntegerBit;
            ++exponent;
        } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
            exponent = kMinNormalField; // a subnormal rounded up into the smallest normal
        }
    }
    if (exponent > kMaxFiniteField) {
        faults |= kOverflow;
        return Signed(kPositiveInfinity, negative);
    }
    // A result that rounds to zero keeps its sign, as the x87's does.
    return Signed({significand, static_cast<std::uint16_t>(exponent)}, negative);
}

Fields Repacked(const Unpacked &x)
{
    unsigned faults = kNoFault; // a finite operand packs back exactly
    return RoundAndPack(x.negative, x.exponent, x.significand, 0, faults);
}

// The result where an operand is a NaN or one the x87 does not support, as the x87 chooses it: a
// signalling NaN or an unsupported operand is an invalid operation; of two NaNs a quiet one goes
// before a signalling one, then the larger significand, then the positive one; the NaN returned is
// made quiet. An unsupported operand gives the default NaN.
Fields PropagateNaN(Fields a, const Unpacked &x, Fields b, const Unpacked &y, unsigned &faults)
{
    if (x.kind == Kind::SignallingNaN || y.kind == Kind::SignallingNaN || x.kind == Kind::Unsupported ||
        y.kind == Kind::Unsupported)
        faults |= kInvalidOperation;
    if (x.kind == Kind::Unsupported || y.kind == Kind::Unsupported)
        return kDefaultNaN;
    const bool aIsNaN = x.kind == Kind::QuietNaN || x.kind == Kind::SignallingNaN;
    const bool bIsNaN = y.kind == Kind::QuietNaN || y.kind == Kind::SignallingNaN;
    Fields chosen = aIsNaN ? a : b;
    if (aIsNaN && bIsNaN) {
        if (x.kind != y.kind)
            chosen = x.kind == Kind::QuietNaN ? a : b;
        else if (a.significand != b.significand)
            chosen = a.significand > b.significand ? a : b;
        else
            chosen = a.Negative() ? b : a;
    }
    chosen.significand |= kQuietBit;
    return chosen;
}

// |x| + |y| with the sign of both. Precondition: both finite, not zero, of the same sign.
Fields AddMagnitudes(Unpacked x, Unpacked y, unsigned &faults)
{
    if (x.exponent < y.exponent)
        std::swap(x, y);
    std::uint64_t high = y.significand, low = 0;
    if (x.exponent > y.exponent)
        ShiftRightSticky(high, low, x.exponent - y.exponent);
    std::uint64_t sum = x.significand + high;
    int exponent = x.exponent;
    if (sum < x.significand) { // a carry out of 64 bits: one place right
        low = low >> 1 | sum << 63 | (low & 1);
        sum = sum >> 1 | kIntegerBit;
        ++exponent;
    }
    return RoundAndPack(x.negative, exponent, sum, low, faults);
}

// |x| - |y| with the sign of the larger. Precondition: both finite, not zero, of opposite signs.
// The difference of equal magnitudes is +0. Exact up to the sticky bit: for an alignment shift of
// 2 or more the result loses at most one place at the top, so the sticky bit stays far below the
// rounding place; for 0 or 1 nothing is shifted out.
Fields SubtractMagnitudes(Unpacked x, Unpacked y, unsigned &faults)
{
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand))
        std::swap(x, y);
    if (x.exponent == y.exponent && x.significand == y.significand)
        return kPositiveZero;
    std::uint64_t high = y.significand, low = 0;
    if (x.exponent > y.exponent)
        ShiftRightSticky(high, low, x.exponent - y.exponent);
    Wide difference = (Wide{x.significand} << 64) - (Wide{high} << 64 | low);
    const int shift = (difference >> 64) != 0 ? std::countl_zero(static_cast<std::uint64_t>(difference >> 64))
                                               : 64 + std::countl_zero(static_cast<std::uint64_t>(difference));
    difference <<= shift;
    return RoundAndPack(x.negative, x.exponent - shift, static_cast<std::uint64_t>(difference >> 64),
                        static_cast<std::uint64_t>(difference), faults);
}

Fields AddFields(Fields a, Fields b, bool subtract, unsigned &faults)
{
    const Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    // A NaN goes through unchanged in sign: only the other operands' sign is turned.
    if (x.NaNOrUnsupported() || y.NaNOrUnsupported())
        return PropagateNaN(a, x, b, y, faults);
    if (subtract)
        y.negative = !y.negative;
    if (x.kind == Kind::Infinity || y.kind == Kind::Infinity) {
        if (x.kind == Kind::Infinity && y.kind == Kind::Infinity && x.negative != y.negative) {
            faults |= kInvalidOperation; // inf - inf
            return kDefaultNaN;
        }
        return Signed(kPositiveInfinity, x.kind == Kind::Infinity ? x.negative : y.negative);
    }
    if (x.kind == Kind::Zero && y.kind == Kind::Zero) // -0 only from two of them, to nearest
        return Signed(kPositiveZero, x.negative && y.negative);
    if (x.kind == Kind::Zero)
        return Repacked(y);
    if (y.kind == Kind::Zero)
        return Repacked(x);
    return x.negative == y.negative ? AddMagnitudes(x, y, faults) : SubtractMagnitudes(x, y, faults);
}

Fields MulFields(Fields a, Fields b, unsigned &faults)
{
    const Unpacked x = Unpack(a), y = Unpack(b);
    if (x.NaNOrUnsupported() || y.NaNOrUnsupported())
        return PropagateNaN(a, x, b, y, faults);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::Infinity || y.kind == Kind::Infinity) {
        if (x.kind == Kind::Zero || y.kind == Kind::Zero) {
            faults |= kInvalidOperation; // 0 * inf
            return kDefaultNaN;
        }
        return Signed(kPositiveInfinity, negative);
    }
    if (x.kind == Kind::Zero || y.kind == Kind::Zero)
        return Signed(kPositiveZero, negative);
    // Two significands in [2^63, 2^64) give a product in [2^126, 2^128), exact in 128 bits; read
    // as 128 bits below the point it is scaled by 2^(ex + ey - 2 * bias - 126) = 2^(e - bias - 127).
    Wide product = Wide{x.significand} * y.significand;
    int exponent = x.exponent + y.exponent - kExponentBias + 1;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return RoundAndPack(negative, exponent, static_cast<std::uint64_t>(product >> 64),
                        static_cast<std::uint64_t>(product), faults);
}

Fields DivFields(Fields a, Fields b, unsigned &faults)
{
    const Unpacked x = Unpack(a), y = Unpack(b);
    if (x.NaNOrUnsupported() || y.NaNOrUnsupported())
        return PropagateNaN(a, x, b, y, faults);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::Infinity) {
        if (y.kind == Kind::Infinity) {
            faults |= kInvalidOperation; // inf / inf
            return kDefaultNaN;
        }
        return Signed(kPositiveInfinity, negative); // inf / 0 too, without a fault
    }
    if (y.kind == Kind::Infinity)
        return Signed(kPositiveZero, negative);
    if (y.kind == Kind::Zero) {
        if (x.kind == Kind::Zero) {
            faults |= kInvalidOperation; // 0 / 0
            return kDefaultNaN;
        }
        faults |= kZeroDivide;
        return Signed(kPositiveInfinity, negative);
    }
    if (x.kind == Kind::Zero)
        return Signed(kPositiveZero, negative);
    // The quotient of the significands times 2^128, in two 64-bit steps of long division: the
    // first in (2^63, 2^65), the second below 2^64, and a remainder that is only sticky.
    const Wide dividend = Wide{x.significand} << 64;
    const Wide first = dividend / y.significand;
    const Wide rest = (dividend % y.significand) << 64;
    std::uint64_t high = static_cast<std::uint64_t>(first);
    std::uint64_t low = static_cast<std::uint64_t>(rest / y.significand) | (rest % y.significand != 0 ? 1 : 0);
    // Read as 128 bits below the point the quotient is scaled by 2^(ex - ey - 128), so the exponent
    // is ex - ey + bias - 1, one more where the quotient reached 2^128.
    int exponent = x.exponent - y.exponent + kExponentBias - 1;
    if ((first >> 64) != 0) {
        low = low >> 1 | high << 63 | (low & 1);
        high = high >> 1 | kIntegerBit;
        ++exponent;
    }
    return RoundAndPack(negative, exponent, high, low, faults);
}

// Where a number lies among the others of its sign, by magnitude: the exponent field (0 read as 1,
// zero below all) then the significand. Precondition: not a NaN nor an unsupported operand.
Wide MagnitudeKey(Fields fields)
{
    const int field = fields.ExponentField();
    if (field == 0 && fields.significand == 0)
        return 0;
    return Wide{static_cast<std::uint64_t>(field == 0 ? kMinNormalField : field)} << 64 | fields.significand;
}

std::partial_ordering Order(Extended a, Extended b)
{
    const Fields fa = a.Fields(), fb = b.Fields();
    if (Unpack(fa).NaNOrUnsupported() || Unpack(fb).NaNOrUnsupported())
        return std::partial_ordering::unordered;
    const Wide ka = MagnitudeKey(fa), kb = MagnitudeKey(fb);
    if (ka == 0 && kb == 0)
        return std::partial_ordering::equivalent; // -0 == +0
    if (fa.Negative() != fb.Negative())
        return fa.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    const std::partial_ordering magnitude = ka <=> kb;
    return fa.Negative() ? 0 <=> magnitude : magnitude;
}

template <class Operation>
Extended Checked(Extended a, Extended b, Operation operation)
{
    unsigned faults = kNoFault;
    const Fields result = operation(a.Fields(), b.Fields(), faults);
    RaiseFirstFault(faults);
    return Extended::FromFields(result);
}

} // namespace

bool operator==(Extended a, Extended b) { return Order(a, b) == std::partial_ordering::equivalent; }
bool operator<(Extended a, Extended b) { return Order(a, b) == std::partial_ordering::less; }
bool operator<=(Extended a, Extended b)
{
    const std::partial_ordering order = Order(a, b);
    return order == std::partial_ordering::less || order == std::partial_ordering::equivalent;
}

Extended Add(Extended a, Extended b)
{
    return Checked(a, b, [](Fields x, Fields y, unsigned &faults) { return AddFields(x, y, false, faults); });
}

Extended Sub(Extended a, Extended b)
{
    return Checked(a, b, [](Fields x, Fields y, unsigned &faults) { return AddFields(x, y, true, faults); });
}

Extended Mul(Extended a, Extended b) { return Checked(a, b, MulFields); }
Extended Div(Extended a, Extended b) { return Checked(a, b, DivFields); }

} // namespace calc::software
