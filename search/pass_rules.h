// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The rules a pass compares by, each able to decide one position on its own and a block of 64
// positions at once from the byte masks of byte_masks.h. Internal linkage, as there.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "search/byte_masks.h"

namespace trovelight {
namespace {

// ---- One value at a time ----

template <int Width>
using Lane = std::conditional_t<Width == 1, std::uint8_t,
                                std::conditional_t<Width == 2, std::uint16_t, std::uint32_t>>;

// The value's bit pattern with its top bit flipped when signed, which orders signed values
// among unsigned patterns. Bytes past the end of the file are the snapshot's zero padding.
template <int Width, bool Signed>
inline Lane<Width> patternAt(const std::uint8_t* bytes) {
    std::uint32_t pattern = 0;
    for (int k = 0; k < Width; ++k) {
        pattern |= std::uint32_t{bytes[k]} << (8 * k);
    }
    if constexpr (Signed) {
        pattern ^= std::uint32_t{1} << (8 * Width - 1);
    }
    return static_cast<Lane<Width>>(pattern);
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

template <int Width, typename Masks>
std::uint64_t valuesEqual(const Masks& here, const Masks& next) {
    std::uint64_t equal = kAll;
    for (int k = 0; k < Width; ++k) {
        equal &= shifted(here.equalAt(k), next.equalAt(k), k);
    }
    return equal;
}

template <int Width, typename Masks>
std::uint64_t valuesBelow(const Masks& here, const Masks& next) {
    std::uint64_t below = here.belowAt(0);
    for (int k = 1; k < Width; ++k) {
        below = shifted(here.belowAt(k), next.belowAt(k), k) |
                (shifted(here.equalAt(k), next.equalAt(k), k) & below);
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

template <Comparison Op, typename Value>
inline bool compare(Value current, Value reference) {
    switch (Op) {
        case Comparison::Less:
            return current < reference;
        case Comparison::Greater:
            return current > reference;
        case Comparison::LessOrEqual:
            return current <= reference;
        case Comparison::GreaterOrEqual:
            return current >= reference;
        case Comparison::Equal:
            return current == reference;
        case Comparison::NotEqual:
            return current != reference;
    }
    return false;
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
template <int Width, bool Signed, Comparison Op>
struct PreviousRule {
    using Masks = SameTestMasks<Width>;
    static constexpr bool kFetchesCurrent = true;
    static constexpr bool kFetchesPrevious = true;

    bool keeps(const std::uint8_t* now, const std::uint8_t* before) const {
        return compare<Op>(patternAt<Width, Signed>(now), patternAt<Width, Signed>(before));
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
        const std::uint64_t equal = valuesEqual<Width>(here, next);
        return combine<Op>(kOrders<Op> ? valuesBelow<Width>(here, next) : 0, equal);
    }
};

// Against the bytes of one value of this width. `WithBelow` false: equality only.
template <int Width, bool Signed, bool WithBelow>
ValueMasks<Width> constantMasks(const std::uint8_t* now, std::uint32_t pattern) {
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
// from a lower bound up, or up to an upper bound (the ordering comparisons).
enum class Bounds { Single, Lower, Upper };

// Compares with an entered number, rewritten as: keep a value inside lowest .. highest (or
// outside it), both bounds values of this width. Which bounds there are is fixed at compile
// time, so that a block computes only the masks its rule needs.
template <int Width, bool Signed, Bounds Kind>
struct EnteredRule {
    // A block of one-byte values is a handful of instructions: there the processor's own
    // prefetching keeps up, and fetching ahead as well made the pass a third slower.
    static constexpr bool kFetchesCurrent = Width > 1;
    static constexpr bool kFetchesPrevious = false;
    std::int64_t lowest;
    std::int64_t highest;
    bool outside;

    // Kept apart, the masks against either bound stay in registers from one block to the next;
    // a rule with one bound leaves the other's unused.
    struct Masks {
        ValueMasks<Width> low;
        ValueMasks<Width> high;
    };

    bool keeps(const std::uint8_t* now, const std::uint8_t*) const {
        const std::int64_t value =
            static_cast<std::int64_t>(patternAt<Width, Signed>(now)) - (Signed ? kHalf : 0);
        return (lowest <= value && value <= highest) != outside;
    }
    // Against the one bound that is not open; for one value, equality says all.
    Masks masks(const std::uint8_t* now, const std::uint8_t*) const {
        Masks masks;
        if constexpr (Kind == Bounds::Upper) {
            masks.high =
                constantMasks<Width, Signed, true>(now, static_cast<std::uint32_t>(highest));
        } else {
            masks.low = constantMasks<Width, Signed, Kind == Bounds::Lower>(
                now, static_cast<std::uint32_t>(lowest));
        }
        return masks;
    }
    std::uint64_t kept(const Masks& here, const Masks& next) const {
        std::uint64_t inside = 0;
        if constexpr (Kind == Bounds::Single) {
            inside = valuesEqual<Width>(here.low, next.low);
        } else if constexpr (Kind == Bounds::Lower) {
            inside = ~valuesBelow<Width>(here.low, next.low);
        } else {
            inside =
                valuesBelow<Width>(here.high, next.high) | valuesEqual<Width>(here.high, next.high);
        }
        return outside ? ~inside : inside;
    }

    static constexpr std::int64_t kHalf = std::int64_t{1} << (8 * Width - 1);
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
