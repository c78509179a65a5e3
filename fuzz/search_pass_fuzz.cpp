// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The fast pass against its definition: random reads of random lengths, every setting code a
// pass can run with, any entered number and every form of the candidate set. The kept
// positions must be exactly those the hexadecimal readers keep, with every copy of the
// comparison that the processor runs and the portable one, not only the one the program takes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "search/narrowing.h"
#include "search/narrowing_by_instruction_set.h"
#include "support/pass_reference.h"

namespace {

namespace CompareTo = trovelight::CompareTo;
namespace ComparisonType = trovelight::ComparisonType;
namespace DataSize = trovelight::DataSize;
namespace DataType = trovelight::DataType;
using trovelight::CandidateSet;
using trovelight::PassCriteria;
using trovelight::PassKernel;
using trovelight::Snapshot;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A read of `length` bytes: the input's bytes, then (for long reads) a short pattern of them
// repeated with a few changes, so that long stretches of equal and of differing values occur.
Snapshot readOf(FuzzedDataProvider& input, std::int32_t length) {
    std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(
        input.ConsumeIntegralInRange<std::size_t>(0, static_cast<std::size_t>(length)));
    const std::size_t given = bytes.size();
    bytes.resize(static_cast<std::size_t>(length));
    const std::uint8_t changeEvery = input.ConsumeIntegral<std::uint8_t>();
    for (std::size_t at = given; at < bytes.size(); ++at) {
        const std::uint8_t repeated = given == 0 ? 0 : bytes[at % given];
        bytes[at] = changeEvery != 0 && at % changeEvery == 0
                        ? static_cast<std::uint8_t>(repeated + at)
                        : repeated;
    }
    return Snapshot::fromBytes(bytes);
}

double enteredNumber(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return input.ConsumeIntegralInRange<std::int64_t>(-(std::int64_t{1} << 33),
                                                              std::int64_t{1} << 33);
        case 1:
            // Whole numbers with a half: between two values, never equal to one.
            return static_cast<double>(input.ConsumeIntegral<std::int32_t>()) + 0.5;
        case 2:
            return input.PickValueInArray(
                {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::quiet_NaN(), 0x1p40, -0x1p40, 0x1p41 + 1, -0.0,
                 4294967295.0, -2147483648.0, 2147483647.5});
        default:
            return input.ConsumeFloatingPoint<double>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    PassCriteria criteria;
    // Search runs a pass only when comparing with the previous read or an entered number.
    criteria.compareTo =
        input.ConsumeIntegralInRange(CompareTo::kPreviousValue, CompareTo::kEnteredValue);
    criteria.dataSize = input.ConsumeBool()
                            ? input.ConsumeIntegralInRange(DataSize::kOneByte, DataSize::kFourBytes)
                            : input.ConsumeIntegral<std::int16_t>();
    criteria.dataType = input.ConsumeBool()
                            ? input.ConsumeIntegralInRange(DataType::kUnsigned, DataType::kSigned)
                            : input.ConsumeIntegral<std::int16_t>();
    criteria.comparisonType =
        input.ConsumeBool()
            ? input.ConsumeIntegralInRange(ComparisonType::kLessThan, ComparisonType::kNotEqual)
            : input.ConsumeIntegral<std::int16_t>();
    criteria.enteredValue = enteredNumber(input);

    const auto previousLength = input.ConsumeIntegralInRange<std::int32_t>(1, 9000);
    const auto currentLength =
        input.ConsumeBool() ? previousLength : input.ConsumeIntegralInRange<std::int32_t>(1, 9000);
    const auto extent =
        input.ConsumeBool() ? previousLength : input.ConsumeIntegralInRange<std::int32_t>(1, 9000);
    const auto form =
        input.PickValueInArray({CandidateSet::Form::AllPositions, CandidateSet::Form::Bitmap,
                                CandidateSet::Form::Sorted, CandidateSet::Form::AllBut});
    // Candidates in runs and gaps, from dense to a handful.
    std::vector<std::int32_t> positions;
    const auto gap = input.ConsumeIntegralInRange<std::int32_t>(0, 5000);
    for (std::int32_t p = input.ConsumeIntegralInRange<std::int32_t>(1, extent); p <= extent;) {
        positions.push_back(p);
        p += 1 + (input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<std::int32_t>(0, gap));
    }
    const Snapshot previous = readOf(input, previousLength);
    const Snapshot current = readOf(input, currentLength);

    const CandidateSet candidates = trovelight::testing::candidatesInForm(form, positions, extent);
    const std::vector<std::int32_t> expected =
        trovelight::testing::referencePass(current, previous, candidates.positions(), criteria);
    static const std::vector<const PassKernel*> kernels = trovelight::testing::kernelsUnderTest();
    for (const PassKernel* kernel : kernels) {
        const CandidateSet kept =
            trovelight::narrowCandidatesWith(*kernel, candidates, current, previous, criteria);
        require(kept.positions() == expected);
        require(kept.count() == static_cast<std::int32_t>(expected.size()));
    }
    return 0;
}
