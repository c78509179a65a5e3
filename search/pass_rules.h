// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The rules a pass compares by, each able to decide one position on its own and a block of 64
// positions at once from the byte masks of byte_masks.h. Internal linkage, as there.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "search/byte_masks.h"
#include "search/kernel_region.h"
#include "search/narrowing.h"
#include "search/value_reading.h"

TROVELIGHT_KERNEL_REGION_BEGIN
namespace trovelight {
namespace {

// ---- One value at a time ----

template <int Width>
using Lane = std::conditional_t<
    Width == 1, std::uint8_t,
    std::conditional_t<Width == 2, std::uint16_t,
                       std::conditional_t<Width <= 4, std::uint32_t, std::uint64_t>>>;

// The value's bit pattern with its top bit flipped when signed, which orders signed values
// among unsigned patterns. Bytes past the end of the file are the snapshot's zero padding.
template <int Width, bool Signed, bool BigEndian>
inline Lane<Width> patternAt(const std::uint8_t* bytes) {
    auto pattern = static_cast<Lane<Width>>(loadValue<Width, false, BigEndian>(bytes));
    if constexpr (Signed) {
        pattern ^= static_cast<Lane<Width>>(std::uint64_t{1} << (8 * Width - 1));
    }
    return pattern;
}

// A floating-point value (float or double) from its bytes.
template <typename Floating, bool BigEndian>
inline Floating floatingAt(const std::uint8_t* bytes) {
    constexpr int kWidth = sizeof(Floating);
    return std::bit_cast<Floating>(patternAt<kWidth, false, BigEndian>(bytes));
}

// ---- 64 positions at a time ----

// Per byte of a value (index 0 the least significant): which bytes of a block equal, or lie
// below, the reference's byte of that index.
template <int Width>
struct ValueMasks {
    std::array<std::uint64_t, Width> equal{};
    std::array<std::uint64_t, Width> below{};

    std::uint64_t equalAt(int k) const { return equal[k]; }
    std::uint64_t belowAt(int k) const { return below[k]; }
};

// The same, where every byte of a value is tested against the byte at the same place of the
// previous read: one test serves all of a value's bytes, only the most significant one differs
// in sign. Three words instead of arrays also keep the masks in registers.
template <int Width>
struct SameTestMasks {
    std::uint64_t equal = 0;
    std::uint64_t below = 0;
    std::uint64_t belowTop = 0;

    std::uint64_t equalAt(int) const { return equal; }
    std::uint64_t belowAt(int k) const { return k == Width - 1 ? belowTop : below; }
};

// Bit i of the result is the bit i + k of the block and the block after it.
inline std::uint64_t shifted(std::uint64_t here, std::uint64_t next, int k) {
    return k == 0 ? here : (here >> k) | (next << (kWordBits - k));
}

// Where byte k of a value (0 the least significant) lies among its bytes.
template <int Width, bool BigEndian>
constexpr int byteOffset(int k) {
    return BigEndian ? Width - 1 - k : k;
}

template <int Width, bool BigEndian, typename Masks>
std::uint64_t valuesEqual(const Masks& here, const Masks& next) {
    std::uint64_t equal = kAll;
    for (int k = 0; k < Width; ++k) {
        equal &= shifted(here.equalAt(k), next.equalAt(k), byteOffset<Width, BigEndian>(k));
    }
    return equal;
}

template <int Width, bool BigEndian, typename Masks>
std::uint64_t valuesBelow(const Masks& here, const Masks& next) {
    std::uint64_t below =
        shifted(here.belowAt(0), next.belowAt(0), byteOffset<Width, BigEndian>(0));
    for (int k = 1; k < Width; ++k) {
        const int offset = byteOffset<Width, BigEndian>(k);
        below = shifted(here.belowAt(k), next.belowAt(k), offset) |
                (shifted(here.equalAt(k), next.equalAt(k), offset) & below);
    }
    return below;
}

// ---- The rules ----

// What the loops over blocks ask of a rule: whether the value at one position passes (keeps);
// the masks of a block of 64 positions (masks); and from the masks of a block and of the block
// after it, into which a value may reach, the word of the block's positions that pass (kept).
// kFetchesCurrent and kFetchesPrevious tell which reads the loops fetch ahead for it. The loops
// hold their own copy of the rule.
template <typename Rule>
concept PassRule = requires(const Rule& rule, const std::uint8_t* bytes,
                            const typename Rule::Masks& masks) {
    requires std::copy_constructible<Rule>;
    { rule.keeps(bytes, bytes) } -> std::same_as<bool>;
    { rule.masks(bytes, bytes) } -> std::same_as<typename Rule::Masks>;
    { rule.kept(masks, masks) } -> std::same_as<std::uint64_t>;
    typename std::bool_constant<Rule::kFetchesCurrent>;
    typename std::bool_constant<Rule::kFetchesPrevious>;
};

enum class Comparison { Less, Greater, LessOrEqual, GreaterOrEqual, Equal, NotEqual };

template <Comparison Op>
constexpr bool kOrders = (Op != Comparison::Equal) && (Op != Comparison::NotEqual);

// For two values, whether they pass; for two vectors, each lane's answer. Floating-point
// values compare as numbers: -0 equals +0, and a NaN passes only !=.
template <Comparison Op, typename Value>
inline auto compare(Value current, Value reference) {
    if constexpr (Op == Comparison::Less) {
        return current < reference;
    } else if constexpr (Op == Comparison::Greater) {
        return current > reference;
    } else if constexpr (Op == Comparison::LessOrEqual) {
        return current <= reference;
    } else if constexpr (Op == Comparison::GreaterOrEqual) {
        return current >= reference;
    } else if constexpr (Op == Comparison::Equal) {
        return current == reference;
    } else {
        return current != reference;
    }
}

template <Comparison Op>
inline std::uint64_t combine(std::uint64_t below, std::uint64_t equal) {
    switch (Op) {
        case Comparison::Less:
            return below;
        case Comparison::Greater:
            return ~(below | equal);
        case Comparison::LessOrEqual:
            return below | equal;
        case Comparison::GreaterOrEqual:
            return ~below;
        case Comparison::Equal:
            return equal;
        case Comparison::NotEqual:
            return ~equal;
    }
    return 0;
}

// Compares with the value at the same position of the previous read.
template <int Width, bool Signed, bool BigEndian, Comparison Op>
struct PreviousRule {
    using Masks = SameTestMasks<Width>;
    static constexpr bool kFetchesCurrent = true;
    static constexpr bool kFetchesPrevious = true;

    bool keeps(const std::uint8_t* now, const std::uint8_t* before) const {
        return compare<Op>(patternAt<Width, Signed, BigEndian>(now),
                           patternAt<Width, Signed, BigEndian>(before));
    }
    Masks masks(const std::uint8_t* now, const std::uint8_t* before) const {
        Masks masks;
        masks.equal = byteMask<ByteTest::Equal>(now, before);
        if constexpr (kOrders<Op>) {
            if constexpr (Width > 1) {
                masks.below = byteMask<ByteTest::Below>(now, before);
            }
            constexpr ByteTest kTopByteTest = Signed ? ByteTest::BelowSigned : ByteTest::Below;
            masks.belowTop = byteMask<kTopByteTest>(now, before);
        }
        return masks;
    }
    std::uint64_t kept(const Masks& here, const Masks& next) const {
        const std::uint64_t equal = valuesEqual<Width, BigEndian>(here, next);
        return combine<Op>(kOrders<Op> ? valuesBelow<Width, BigEndian>(here, next) : 0, equal);
    }
};

// Floats (4 bytes) compared for = or != with the float at the same position of the previous
// read, decided from byte masks as whole numbers are: two floats are equal when their bits are
// and the value is no NaN, or when both are zeros of either sign. Byte 3 (the most significant)
// holds the sign and the top of the exponent, the top bit of byte 2 the rest of it; a NaN has
// every exponent bit set and a mantissa (the rest of byte 2, bytes 1 and 0) other than zero.
// One pair of loads per block, where loading the floats as lanes takes one per byte of a float.
template <bool BigEndian, Comparison Op>
struct FloatSameRule {
    static_assert(Op == Comparison::Equal || Op == Comparison::NotEqual);
    static constexpr bool kFetchesCurrent = true;
    static constexpr bool kFetchesPrevious = true;

    struct Masks {
        std::uint64_t same = 0;         // the byte now is the byte before
        std::uint64_t zero = 0;         // the byte now is 0
        std::uint64_t lowZero = 0;      // the byte now is 0 but for its top bit
        std::uint64_t lowAllSet = 0;    // the byte now is 0x7F but for its top bit
        std::uint64_t topSet = 0;       // the byte now has its top bit set
        std::uint64_t bothLowZero = 0;  // the byte is 0 but for its top bit, now and before
    };

    bool keeps(const std::uint8_t* now, const std::uint8_t* before) const {
        return compare<Op>(floatingAt<float, BigEndian>(now), floatingAt<float, BigEndian>(before));
    }
    Masks masks(const std::uint8_t* now, const std::uint8_t* before) const {
        Masks masks;
        masks.same = byteMask<ByteTest::Equal>(now, before);
        masks.lowZero = bitsEqualMask(now, 0x7F, 0);
        masks.lowAllSet = bitsEqualMask(now, 0x7F, 0x7F);
        masks.topSet = bitsEqualMask(now, 0x80, 0x80);
        masks.zero = masks.lowZero & ~masks.topSet;
        masks.bothLowZero = masks.lowZero & bitsEqualMask(before, 0x7F, 0);
        return masks;
    }
    // Most blocks of a savegame are unchanged since the previous read, and random bytes hold an
    // infinity once in four million floats: the branches below are seldom taken, and the common
    // path needs three shifts of masks.
    std::uint64_t kept(const Masks& here, const Masks& next) const {
        // Bit i: whether byte k of the float at position i passes the byte test `mask`.
        const auto byteK = [&](std::uint64_t Masks::*mask, int k) {
            return shifted(here.*mask, next.*mask, byteOffset<4, BigEndian>(k));
        };
        // Every exponent bit set: an infinity (the mantissa 0) or a NaN.
        const std::uint64_t exponentSet = byteK(&Masks::lowAllSet, 3) & byteK(&Masks::topSet, 2);
        std::uint64_t notANumber = exponentSet;
        // Those with the rest of byte 2 zero are infinities where bytes 0 and 1 are zero too.
        if (const std::uint64_t infinities = exponentSet & byteK(&Masks::lowZero, 2);
            infinities != 0) [[unlikely]] {
            notANumber &= ~(infinities & byteK(&Masks::zero, 0) & byteK(&Masks::zero, 1));
        }
        constexpr std::uint64_t kReach = (1 << 3) - 1;  // the bytes of the next block a float spans
        std::uint64_t equal = ~notANumber;
        if (here.same != kAll || (next.same & kReach) != kReach) [[unlikely]] {
            // Bytes 0 to 2 the same and zero now are zero before as well.
            const std::uint64_t lowSame =
                byteK(&Masks::same, 0) & byteK(&Masks::same, 1) & byteK(&Masks::same, 2);
            const std::uint64_t bothZero = byteK(&Masks::zero, 0) & byteK(&Masks::zero, 1) &
                                           byteK(&Masks::zero, 2) & byteK(&Masks::bothLowZero, 3);
            equal = lowSame & ((byteK(&Masks::same, 3) & ~notANumber) | bothZero);
        }
        return Op == Comparison::Equal ? equal : ~equal;
    }
};

// Against the bytes of one value of this width. `WithBelow` false: equality only.
template <int Width, bool Signed, bool WithBelow>
ValueMasks<Width> constantMasks(const std::uint8_t* now, std::uint64_t pattern) {
    ValueMasks<Width> masks;
    for (int k = 0; k < Width; ++k) {
        const auto byte = static_cast<std::uint8_t>(pattern >> (8 * k));
        masks.equal[k] = byteMask<ByteTest::Equal>(now, byte);
        if constexpr (WithBelow) {
            masks.below[k] = Signed && k == Width - 1 ? byteMask<ByteTest::BelowSigned>(now, byte)
                                                      : byteMask<ByteTest::Below>(now, byte);
        }
    }
    return masks;
}

// What an entered number leaves of the values of a width: one value (= and !=), or the values
// from a lower bound up, or up to an upper bound (the ordering comparisons). Floating-point
// values may keep a range between two bounds.
enum class Bounds { Single, Lower, Upper, Both };

// Compares with an entered number, rewritten as: keep a value whose pattern lies inside
// lowest .. highest (or outside it), both patterns of this width. Which bounds there are is
// fixed at compile time, so that a block computes only the masks its rule needs.
template <int Width, bool Signed, bool BigEndian, Bounds Kind>
struct EnteredRule {
    // A block of one-byte values is a handful of instructions: there the processor's own
    // prefetching keeps up, and fetching ahead as well made the pass a third slower.
    static constexpr bool kFetchesCurrent = Width > 1;
    static constexpr bool kFetchesPrevious = false;
    Lane<Width> lowest;
    Lane<Width> highest;
    bool outside;

    // Kept apart, the masks against either bound stay in registers from one block to the next;
    // a rule with one bound leaves the other's unused.
    struct Masks {
        ValueMasks<Width> low;
        ValueMasks<Width> high;
    };

    bool keeps(const std::uint8_t* now, const std::uint8_t*) const {
        const Lane<Width> pattern = patternAt<Width, Signed, BigEndian>(now);
        return (lowest <= pattern && pattern <= highest) != outside;
    }
    // Against the one bound that is not open; for one value, equality says all. The patterns
    // have the top bit of signed values flipped; constantMasks compares the top byte signed.
    Masks masks(const std::uint8_t* now, const std::uint8_t*) const {
        constexpr std::uint64_t kFlip = Signed ? std::uint64_t{1} << (8 * Width - 1) : 0;
        Masks masks;
        if constexpr (Kind == Bounds::Upper) {
            masks.high = constantMasks<Width, Signed, true>(now, highest ^ kFlip);
        } else {
            masks.low = constantMasks<Width, Signed, Kind == Bounds::Lower>(now, lowest ^ kFlip);
        }
        return masks;
    }
    std::uint64_t kept(const Masks& here, const Masks& next) const {
        std::uint64_t inside = 0;
        if constexpr (Kind == Bounds::Single) {
            inside = valuesEqual<Width, BigEndian>(here.low, next.low);
        } else if constexpr (Kind == Bounds::Lower) {
            inside = ~valuesBelow<Width, BigEndian>(here.low, next.low);
        } else {
            inside = valuesBelow<Width, BigEndian>(here.high, next.high) |
                     valuesEqual<Width, BigEndian>(here.high, next.high);
        }
        return outside ? ~inside : inside;
    }
};

// ---- Rules on whole values ----

// The rules below load the values of a block as the lanes of vectors (laneMask) and compare
// them whole: floating-point values, which no compare of bytes orders, and the change of a
// value between two reads, which needs a subtraction. Their masks are the block's answer.
struct LaneMasks {
    std::uint64_t inside = 0;
};

// A rule on floating-point values (float or double) or on whole values in lanes: `Test` gives
// each lane's answer from the values now and before, as vectors or one at a time.
//
// Between two reads of a savegame most values stay as they were, and an unchanged value passes
// or fails as every other ordinary one does (the test of any unchanged value other than an
// infinity or a NaN): where comparing value by value costs much (kSkipsUnchanged), a block whose
// bytes are all unchanged and hold no infinity or NaN takes that answer whole, and only the
// other blocks are compared value by value.
template <typename Value, bool BigEndian, typename Test>
struct LaneRule {
    using Masks = LaneMasks;
    static constexpr bool kFetchesCurrent = true;
    static constexpr bool kFetchesPrevious = Test::kUsesPrevious;
    Test test;
    // The answer is turned: the values outside are kept.
    bool outside = false;
    bool keepsUnchanged = static_cast<bool>(test(Test::ordinary(), Test::ordinary()));

    bool keeps(const std::uint8_t* now, const std::uint8_t* before) const {
        return static_cast<bool>(test(test.template valueAt<BigEndian>(now),
                                      test.template valueAt<BigEndian>(before))) != outside;
    }
    Masks masks(const std::uint8_t* now, const std::uint8_t* before) const {
        if constexpr (Test::kSkipsUnchanged) {
            constexpr int kLast = sizeof(Value) - 1;
            const bool unchanged = (byteMask<ByteTest::Equal>(now, before) &
                                    byteMask<ByteTest::Equal>(now + kLast, before + kLast)) == kAll;
            if (unchanged && Test::template noneSpecial<BigEndian>(now)) {
                return {keepsUnchanged ? kAll : 0};
            }
        }
        return {
            laneMask<Value, BigEndian>(now, before, [&](const auto& current, const auto& previous) {
                return test(test.template placed<BigEndian>(current),
                            test.template placed<BigEndian>(previous));
            })};
    }
    std::uint64_t kept(const Masks& here, const Masks&) const {
        return outside ? ~here.inside : here.inside;
    }
};

// The floating-point value of type T at a position, for the tests below.
template <typename Floating>
struct FloatingValues {
    template <bool BigEndian>
    static Floating valueAt(const std::uint8_t* bytes) {
        return floatingAt<Floating, BigEndian>(bytes);
    }
    template <bool BigEndian, typename Values>
    static const Values& placed(const Values& values) {
        return values;
    }
    static Floating ordinary() { return 1; }
    // Whether no value that starts in the block is an infinity or a NaN: none has every bit of
    // its exponent set, which its top byte and the one after it hold.
    template <bool BigEndian>
    static bool noneSpecial(const std::uint8_t* bytes) {
        constexpr int kWidth = sizeof(Floating);
        constexpr std::uint8_t kSecondBits = kWidth == 4 ? 0x80 : 0xF0;
        const std::uint8_t* top = bytes + (BigEndian ? 0 : kWidth - 1);
        const std::uint8_t* second = bytes + (BigEndian ? 1 : kWidth - 2);
        return (bitsEqualMask(top, 0x7F, 0x7F) & bitsEqualMask(second, kSecondBits, kSecondBits)) ==
               0;
    }
};

// A floating-point value compared with the one at the same position of the previous read.
template <typename Floating, Comparison Op>
struct FloatingPrevious : FloatingValues<Floating> {
    static constexpr bool kUsesPrevious = true;
    // Blocks of floats compare in fewer instructions than the check would take, where random
    // bytes hold an infinity or a NaN in one block of eight.
    static constexpr bool kSkipsUnchanged = sizeof(Floating) == 8;
    template <typename Values>
    auto operator()(const Values& now, const Values& before) const {
        return compare<Op>(now, before);
    }
};

// A floating-point value inside lowest .. highest, both included and compared as numbers;
// which of the bounds a test needs is fixed at compile time (Lower: from lowest up).
template <typename Floating, Bounds Kind>
struct FloatingInside : FloatingValues<Floating> {
    static constexpr bool kUsesPrevious = false;
    static constexpr bool kSkipsUnchanged = false;
    Floating lowest;
    Floating highest;

    template <typename Values>
    auto operator()(const Values& now, const Values&) const {
        if constexpr (Kind == Bounds::Lower) {
            return now >= lowest;
        } else if constexpr (Kind == Bounds::Upper) {
            return now <= highest;
        } else {
            return (now >= lowest) & (now <= highest);
        }
    }
};

using Change = ChangeBy::Direction;

// A floating-point value that went up (or down) by an amount inside lowest .. highest since
// the previous read, the difference taken in the value's own type.
template <typename Floating, Change Direction>
struct FloatingChange : FloatingValues<Floating> {
    static constexpr bool kUsesPrevious = true;
    static constexpr bool kSkipsUnchanged = true;
    Floating lowest;
    Floating highest;

    template <typename Values>
    auto operator()(const Values& now, const Values& before) const {
        const Values difference = now - before;
        const auto up = (difference >= lowest) & (difference <= highest);
        const auto down = (difference >= -highest) & (difference <= -lowest);
        if constexpr (Direction == Change::Increased) {
            return up;
        } else if constexpr (Direction == Change::Decreased) {
            return down;
        } else {
            return up | down;
        }
    }
};

// A whole value that went up (or down) by exactly `amount` since the previous read, without
// wrapping around. A value sits at the top of its lane (a three-byte one in four bytes), with
// its top bit flipped when signed: the lanes then order as the values do, and subtract as they
// do modulo the lane. Going up by the amount without wrapping is the difference modulo the lane
// being the amount, with the value now at least the amount above the lowest; going down, at
// least the amount below the highest.
template <int Width, Change Direction>
struct WholeChange {
    using Pattern = Lane<Width>;
    static constexpr bool kUsesPrevious = true;
    static constexpr bool kSkipsUnchanged = true;
    static constexpr int kUnusedBits = 8 * (static_cast<int>(sizeof(Pattern)) - Width);
    // The top bit of the lane, when signed; the amount at the top of the lane.
    Pattern flip;
    Pattern amount;

    static Pattern ordinary() { return 0; }
    template <bool BigEndian>
    static bool noneSpecial(const std::uint8_t*) {
        return true;
    }
    template <bool BigEndian>
    Pattern valueAt(const std::uint8_t* bytes) const {
        return static_cast<Pattern>(
            static_cast<Pattern>(loadValue<Width, false, BigEndian>(bytes) << kUnusedBits) ^ flip);
    }
    // Lanes loaded in the value's byte order hold a value at their top (big-endian) or bottom.
    template <bool BigEndian, typename Values>
    Values placed(const Values& lanes) const {
        if constexpr (kUnusedBits == 0) {
            return lanes ^ flip;
        } else if constexpr (BigEndian) {
            return (lanes & static_cast<Pattern>(~Pattern{0} << kUnusedBits)) ^ flip;
        } else {
            return (lanes << kUnusedBits) ^ flip;
        }
    }
    template <typename Values>
    auto operator()(const Values& now, const Values& before) const {
        const auto up = (static_cast<Values>(now - before) == amount) & (now >= amount);
        const auto down =
            (static_cast<Values>(before - now) == amount) & (now <= static_cast<Pattern>(~amount));
        if constexpr (Direction == Change::Increased) {
            return up;
        } else if constexpr (Direction == Change::Decreased) {
            return down;
        } else {
            return up | down;
        }
    }
};

struct KeepEverything {
    static constexpr bool kFetchesCurrent = false;
    static constexpr bool kFetchesPrevious = false;
    struct Masks {};
    bool keeps(const std::uint8_t*, const std::uint8_t*) const { return true; }
    Masks masks(const std::uint8_t*, const std::uint8_t*) const { return {}; }
    std::uint64_t kept(const Masks&, const Masks&) const { return kAll; }
};

}  // namespace
}  // namespace trovelight
TROVELIGHT_KERNEL_REGION_END
