// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/candidate_set.h"
#include "search/narrowing.h"
#include "search/narrowing_by_instruction_set.h"
#include "search/value_entry.h"
#include "search/value_reading.h"

namespace trovelight::testing {

// The copies of the comparison held to the reference: every one this processor runs, and the
// portable one, which the programs never take on x86-64 but other processors run as their
// baseline.
inline std::vector<const PassKernel*> kernelsUnderTest() {
    std::vector<const PassKernel*> kernels = runnableKernels();
    kernels.push_back(&kPortablePass);
    return kernels;
}

// ---- Values of the kinds a double cannot hold, read and compared slowly and exactly ----

inline ExactNumber exactOf(std::string_view text) {
    return valueOfKind(text, NumberKind::kFloatingPoint).value();
}

inline ExactNumber exactWhole(Int128 value) {
    const bool negative = value < 0;
    std::string digits;
    for (Int128 rest = negative ? -value : value; digits.empty() || rest != 0; rest /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    }
    if (negative) {
        digits.insert(digits.begin(), '-');
    }
    return exactOf(digits);
}

// Every digit of a finite double.
inline ExactNumber exactFloating(double value) {
    char text[1000];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 900).ptr;
    return exactOf(std::string_view(text, end));
}

// Whether a finite value, rounded half away from zero at the decimal places of `n` (written out
// without exponent), is `n`.
inline bool roundsTo(const ExactNumber& value, const ExactNumber& n) {
    const std::int64_t places = std::max(0, -n.exponent);
    if (value.exponent >= -places) {
        return compareNumbers(value, n) == 0;
    }
    // The digits down to the last place; the first one dropped decides the rounding.
    const std::int64_t kept = std::ssize(value.digits) + value.exponent + places;
    std::string digits(value.digits.begin(),
                       value.digits.begin() + std::max<std::int64_t>(kept, 0));
    if (kept >= 0 && value.digits[static_cast<std::size_t>(kept)] >= '5') {
        auto it = digits.rbegin();
        for (; it != digits.rend() && *it == '9'; ++it) {
            *it = '0';
        }
        if (it == digits.rend()) {
            digits.insert(digits.begin(), '1');
        } else {
            ++*it;
        }
    }
    if (digits.empty()) {
        digits.push_back('0');
    }
    if (value.negative) {
        digits.insert(digits.begin(), '-');
    }
    digits += 'e';
    digits += std::to_string(-places);
    return compareNumbers(exactOf(digits), n) == 0;
}

// The value at a position as its bytes spell it in the given order, bytes past the end of the
// read being 0: its bit pattern.
inline std::uint64_t patternOf(const Snapshot& read, std::int32_t position, int size,
                               bool bigEndian) {
    std::uint64_t pattern = 0;
    for (int k = 0; k < size; ++k) {
        const int significance = bigEndian ? size - 1 - k : k;
        pattern |= std::uint64_t{read.byteAt(std::int64_t{position} + k)} << (8 * significance);
    }
    return pattern;
}

inline Int128 wholeOf(std::uint64_t pattern, int size, bool isSigned) {
    const Int128 range = Int128{1} << (8 * size);
    return isSigned && pattern >= range / 2 ? pattern - range : Int128{pattern};
}

template <typename Floating>
Floating floatingOf(std::uint64_t pattern) {
    if constexpr (sizeof(Floating) == 4) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
    } else {
        return std::bit_cast<double>(pattern);
    }
}

template <typename Value>
bool comparesAs(std::int16_t op, Value current, Value reference) {
    return op == ComparisonType::kLessThan         ? current < reference
           : op == ComparisonType::kGreaterThan    ? current > reference
           : op == ComparisonType::kLessOrEqual    ? current <= reference
           : op == ComparisonType::kGreaterOrEqual ? current >= reference
           : op == ComparisonType::kEqual          ? current == reference
           : op == ComparisonType::kNotEqual       ? current != reference
                                                   : false;
}

inline bool changedBy(const ChangeBy& change, bool up, bool down) {
    return change.direction == ChangeBy::Direction::Increased   ? up
           : change.direction == ChangeBy::Direction::Decreased ? down
                                                                : up || down;
}

// A floating-point value against the entered number: = and != by rounding, the others exactly,
// an infinity beyond every number, a NaN passing only !=.
template <typename Floating>
bool floatingPasses(Floating value, const PassCriteria& criteria) {
    const std::int16_t op = criteria.comparisonType;
    if (std::isnan(value)) {
        return op == ComparisonType::kNotEqual;
    }
    if (op == ComparisonType::kEqual || op == ComparisonType::kNotEqual) {
        const bool rounds =
            !std::isinf(value) && roundsTo(exactFloating(value), criteria.exactValue);
        return rounds == (op == ComparisonType::kEqual);
    }
    const int order = std::isinf(value) ? (value > 0 ? 1 : -1)
                                        : compareNumbers(exactFloating(value), criteria.exactValue);
    return comparesAs(op, order, 0);
}

template <typename Floating>
bool floatingKeeps(Floating now, Floating before, const PassCriteria& criteria) {
    if (criteria.changeBy) {
        // The difference as the value's own type computes it.
        const Floating difference = now - before;
        if (!std::isfinite(difference)) {
            return false;
        }
        const ChangeBy& change = *criteria.changeBy;
        return changedBy(change, roundsTo(exactFloating(difference), change.amount),
                         roundsTo(exactFloating(-difference), change.amount));
    }
    if (criteria.compareTo == CompareTo::kEnteredValue) {
        return floatingPasses(now, criteria);
    }
    return comparesAs(criteria.comparisonType, now, before);
}

inline bool wholeKeeps(Int128 now, Int128 before, int size, const PassCriteria& criteria) {
    if (criteria.changeBy) {
        const ChangeBy& change = *criteria.changeBy;
        return changedBy(change, compareNumbers(exactWhole(now - before), change.amount) == 0,
                         compareNumbers(exactWhole(before - now), change.amount) == 0);
    }
    if (criteria.compareTo == CompareTo::kPreviousValue) {
        return comparesAs(criteria.comparisonType, now, before);
    }
    if (size == DataSize::kEightBytes) {
        return comparesAs(criteria.comparisonType,
                          compareNumbers(exactWhole(now), criteria.exactValue), 0);
    }
    // Values of up to four bytes compare with the entered double as real numbers.
    return comparesAs(criteria.comparisonType, static_cast<double>(now), criteria.enteredValue);
}

// A pass on the kinds the hexadecimal readers do not define: big-endian, eight-byte and
// floating-point values, and changes by an amount.
inline bool referenceKeeps(const Snapshot& current, const Snapshot& previous, std::int32_t position,
                           const PassCriteria& criteria) {
    const int size = criteria.dataSize;
    const bool bigEndian = criteria.byteOrder == ByteOrder::kBigEndian;
    const bool known = (size >= DataSize::kOneByte && size <= DataSize::kFourBytes) ||
                       size == DataSize::kEightBytes;
    const std::uint64_t now = known ? patternOf(current, position, size, bigEndian) : 0;
    const std::uint64_t before = known ? patternOf(previous, position, size, bigEndian) : 0;
    if (criteria.numberKind == NumberKind::kFloatingPoint && size == DataSize::kFourBytes) {
        return floatingKeeps(floatingOf<float>(now), floatingOf<float>(before), criteria);
    }
    if (criteria.numberKind == NumberKind::kFloatingPoint && size == DataSize::kEightBytes) {
        return floatingKeeps(floatingOf<double>(now), floatingOf<double>(before), criteria);
    }
    const bool isSigned = criteria.dataType == DataType::kSigned;
    const int width = known ? size : 1;
    return wholeKeeps(wholeOf(now, width, isSigned), wholeOf(before, width, isSigned), size,
                      criteria);
}

// Whether the hexadecimal readers define a pass by these criteria: whole little-endian values
// of 1 to 4 bytes (or of an unknown size, all 0) compared with the previous read or the
// entered double.
inline bool readersDefine(const PassCriteria& criteria) {
    return !criteria.changeBy && criteria.byteOrder != ByteOrder::kBigEndian &&
           criteria.dataSize != DataSize::kEightBytes &&
           (criteria.numberKind != NumberKind::kFloatingPoint ||
            criteria.dataSize != DataSize::kFourBytes);
}

// The comparison of a pass as the program defines it: values read through the hexadecimal
// readers, compared as real numbers, or for the other kinds read byte by byte and compared
// exactly; candidates outside either read dropped. The tests and the fuzzers hold the fast
// pass to it.
inline std::vector<std::int32_t> referencePass(const Snapshot& current, const Snapshot& previous,
                                               const std::vector<std::int32_t>& candidates,
                                               const PassCriteria& criteria) {
    SearchState state;
    state.currentImage = current;
    state.previousImage = previous;
    state.dataType = criteria.dataType;
    std::vector<std::int32_t> kept;
    for (const std::int32_t p : candidates) {
        if (p > current.length() || p > previous.length()) {
            continue;
        }
        if (!readersDefine(criteria)) {
            if (referenceKeeps(current, previous, p, criteria)) {
                kept.push_back(p);
            }
            continue;
        }
        const double c = ReadCurrentValue(state, p, criteria.dataSize);
        const double r = criteria.compareTo == CompareTo::kPreviousValue
                             ? ReadPreviousValue(state, p, criteria.dataSize)
                             : criteria.enteredValue;
        const bool keep = comparesAs(criteria.comparisonType, c, r);
        if (keep) {
            kept.push_back(p);
        }
    }
    return kept;
}

inline PositionList sortedList(const std::vector<std::int32_t>& positions) {
    return PositionList(positions.begin(), positions.end());
}

// The same positions held in the given form of the candidate set: every position 1 .. length
// (whatever `positions` says), a bitmap of `length` bits, a sorted array, or every position
// 1 .. length but those missing from `positions` (which must then lie within 1 .. length).
inline CandidateSet candidatesInForm(CandidateSet::Form form,
                                     const std::vector<std::int32_t>& positions,
                                     std::int32_t length) {
    switch (form) {
        case CandidateSet::Form::AllPositions:
            return CandidateSet::allPositions(length);
        case CandidateSet::Form::Bitmap: {
            BitmapWords words(wordsForPositions(length), 0);
            for (const std::int32_t p : positions) {
                words[static_cast<std::size_t>(p - 1) / 64] |= std::uint64_t{1} << ((p - 1) % 64);
            }
            return CandidateSet::fromBitmap(std::move(words), length);
        }
        case CandidateSet::Form::AllBut: {
            PositionList excluded;
            auto kept = positions.begin();
            for (std::int32_t p = 1; p <= length; ++p) {
                if (kept != positions.end() && *kept == p) {
                    ++kept;
                } else {
                    excluded.push_back(p);
                }
            }
            return CandidateSet::allPositionsBut(length, std::move(excluded));
        }
        default:
            return CandidateSet::fromPositions(sortedList(positions));
    }
}

}  // namespace trovelight::testing
