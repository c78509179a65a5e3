// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/narrowing_by_instruction_set.h"

#include "support/pass_reference.h"

namespace trovelight {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Positions = std::vector<std::int32_t>;
using testing::candidatesInForm;
using testing::referencePass;

using CompareTo::kEnteredValue;
using CompareTo::kPreviousValue;
using ComparisonType::kEqual;
using ComparisonType::kGreaterOrEqual;
using ComparisonType::kGreaterThan;
using ComparisonType::kLessOrEqual;
using ComparisonType::kLessThan;
using ComparisonType::kNotEqual;
using DataSize::kFourBytes;
using DataSize::kOneByte;
using DataSize::kTwoBytes;
using DataType::kSigned;
using DataType::kUnsigned;

struct PassCase {
    const char* name;
    Bytes previous;
    Bytes current;
    PassCriteria criteria;
    Positions expected;
};

class NarrowingCases : public ::testing::TestWithParam<PassCase> {};

TEST_P(NarrowingCases, KeepsWhatPassesTheComparison) {
    const PassCase& c = GetParam();
    const Snapshot previous = Snapshot::fromBytes(c.previous);
    const Snapshot current = Snapshot::fromBytes(c.current);
    const CandidateSet kept = narrowCandidates(CandidateSet::allPositions(previous.length()),
                                               current, previous, c.criteria);
    EXPECT_EQ(kept.positions(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, NarrowingCases,
    ::testing::Values(
        PassCase{"LessThanPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kLessThan}, {1}},
        PassCase{
            "GreaterThanPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kGreaterThan}, {3}},
        PassCase{
            "LessOrEqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kLessOrEqual}, {1, 2}},
        PassCase{"GreaterOrEqualPrevious",
                 {5, 5, 5},
                 {4, 5, 6},
                 {.comparisonType = kGreaterOrEqual},
                 {2, 3}},
        PassCase{"EqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kEqual}, {2}},
        PassCase{"NotEqualPrevious", {5, 5, 5}, {4, 5, 6}, {.comparisonType = kNotEqual}, {1, 3}},
        PassCase{"UnknownComparisonKeepsNothing", {5}, {5}, {.comparisonType = 6}, {}},
        PassCase{"SignedFallIsLessThan",
                 {0x01},
                 {0xFF},
                 {.dataType = kSigned, .comparisonType = kLessThan},
                 {1}},
        PassCase{"UnsignedRiseIsGreaterThan",
                 {0x01},
                 {0xFF},
                 {.dataType = kUnsigned, .comparisonType = kGreaterThan},
                 {1}},
        PassCase{"EnteredEqual",
                 {0},
                 {31},
                 {.comparisonType = kEqual, .compareTo = kEnteredValue, .enteredValue = 31},
                 {1}},
        PassCase{"SignedNeverEqualsTwoFiftyFive",
                 {0},
                 {0xFF},
                 {.dataType = kSigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 255},
                 {}},
        PassCase{"FractionNeverEqual",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {}},
        PassCase{"FractionNotEqualKeepsAll",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kNotEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1, 2}},
        PassCase{"FractionLessThan",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kLessThan, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1}},
        PassCase{"FractionLessOrEqual",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kLessOrEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {1}},
        PassCase{"FractionGreaterThan",
                 {0, 0},
                 {12, 13},
                 {.comparisonType = kGreaterThan, .compareTo = kEnteredValue, .enteredValue = 12.5},
                 {2}},
        PassCase{
            "FractionGreaterOrEqual",
            {0, 0},
            {12, 13},
            {.comparisonType = kGreaterOrEqual, .compareTo = kEnteredValue, .enteredValue = 12.5},
            {2}},
        PassCase{"NegativeFractionSigned",
                 {0, 0},
                 {0xFE, 0xFF},
                 {.dataType = kSigned,
                  .comparisonType = kLessThan,
                  .compareTo = kEnteredValue,
                  .enteredValue = -1.5},
                 {1}},
        PassCase{"EnteredAboveEveryValue",
                 {0},
                 {0xFF},
                 {.dataSize = kFourBytes,
                  .comparisonType = kLessThan,
                  .compareTo = kEnteredValue,
                  .enteredValue = 1e300},
                 {1}},
        PassCase{"EnteredInfinity",
                 {0},
                 {0xFF},
                 {.dataSize = kFourBytes,
                  .comparisonType = kGreaterOrEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 1.0 / 0.0},
                 {}},
        PassCase{"TwoBytesCountMissingByteAsZero",
                 {1, 2},
                 {1, 2},
                 {.dataSize = kTwoBytes,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 2},
                 {2}},
        PassCase{"FourBytesUnsignedTop",
                 {0},
                 {0xFF, 0xFF, 0xFF, 0xFF},
                 {.dataSize = kFourBytes,
                  .dataType = kUnsigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 4294967295.0},
                 {1}},
        PassCase{"FourBytesSignedBottom",
                 {0},
                 {0, 0, 0, 0x80},
                 {.dataSize = kFourBytes,
                  .dataType = kSigned,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = -2147483648.0},
                 {1}},
        PassCase{"UnknownSizeReadsZeroEverywhere",
                 {1, 2},
                 {3, 4},
                 {.dataSize = 7,
                  .comparisonType = kEqual,
                  .compareTo = kEnteredValue,
                  .enteredValue = 0},
                 {1, 2}},
        PassCase{"ShrunkFileDropsPositionsPastItsEnd",
                 {1, 1, 1, 1},
                 {1, 1},
                 {.comparisonType = kEqual},
                 {1, 2}},
        PassCase{"GrownFileKeepsOnlyOldPositions",
                 {1, 1},
                 {1, 1, 1, 1},
                 {.comparisonType = kEqual},
                 {1, 2}}),
    [](const auto& row) { return std::string(row.param.name); });

// Each copy of the comparison that this processor runs, named by its instruction set: the
// program takes only one of them, the widest, and the others must agree with the definition too.
class NarrowingByKernel : public ::testing::TestWithParam<const PassKernel*> {
protected:
    static CandidateSet narrow(CandidateSet candidates, const Snapshot& current,
                               const Snapshot& previous, const PassCriteria& criteria) {
        return narrowCandidatesWith(*GetParam(), std::move(candidates), current, previous,
                                    criteria);
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, NarrowingByKernel, ::testing::ValuesIn(runnableKernels()),
                         [](const auto& row) { return std::string(row.param->name); });

// Every form of the candidate set, every size, type and comparison, both references, against
// the definition, on random reads that differ in a few bytes.
TEST_P(NarrowingByKernel, AgreesWithTheDefinitionOnRandomReads) {
    std::mt19937 random(7);
    const std::vector<double> enteredValues{
        0, 1, 127, 128, 255, -1, -128, 65535, 2.5, -0.5, 4294967295.0, -2147483648.0, 1e12};
    for (int round = 0; round < 40; ++round) {
        const auto length = static_cast<std::int32_t>(1 + random() % 300);
        Bytes before(static_cast<std::size_t>(length));
        for (auto& byte : before) {
            byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 3);
        }
        Bytes after = before;
        after.resize(
            static_cast<std::size_t>(std::max(1, length + static_cast<int>(random() % 9) - 4)));
        for (auto& byte : after) {
            if (random() % 5 == 0) {
                byte = static_cast<std::uint8_t>(random());
            }
        }
        const Snapshot previous = Snapshot::fromBytes(before);
        const Snapshot current = Snapshot::fromBytes(after);
        Positions some;
        for (std::int32_t p = 1; p <= length; ++p) {
            if (random() % 3 != 0) {
                some.push_back(p);
            }
        }
        for (const auto form : {CandidateSet::Form::AllPositions, CandidateSet::Form::Bitmap,
                                CandidateSet::Form::Sorted, CandidateSet::Form::AllBut}) {
            const Positions candidates = form == CandidateSet::Form::AllPositions
                                             ? CandidateSet::allPositions(length).positions()
                                             : some;
            for (std::int16_t size = kOneByte; size <= kFourBytes; ++size) {
                for (std::int16_t type = kUnsigned; type <= kSigned; ++type) {
                    for (std::int16_t op = kLessThan; op <= kNotEqual; ++op) {
                        for (std::int16_t compareTo = kPreviousValue; compareTo <= kEnteredValue;
                             ++compareTo) {
                            const PassCriteria criteria{
                                .dataSize = size,
                                .dataType = type,
                                .comparisonType = op,
                                .compareTo = compareTo,
                                .enteredValue = enteredValues[random() % enteredValues.size()]};
                            const CandidateSet kept =
                                narrow(candidatesInForm(form, candidates, length), current,
                                       previous, criteria);
                            ASSERT_EQ(kept.positions(),
                                      referencePass(current, previous, candidates, criteria))
                                << "round " << round << " size " << size << " type " << type
                                << " op " << op << " compareTo " << compareTo << " entered "
                                << criteria.enteredValue;
                        }
                    }
                }
            }
        }
    }
}

// A pass keeps its result in the smallest form: the positions kept when few are, those dropped
// when few are, a bitmap otherwise.
TEST(Narrowing, AResultTakesTheSmallestForm) {
    const Bytes before(10000, 0);
    Bytes after = before;
    after[99] = 1;
    for (std::size_t at = 5000; at < 10000; at += 2) {
        after[at] = 1;
    }
    const Snapshot previous = Snapshot::fromBytes(before);
    const Snapshot current = Snapshot::fromBytes(after);
    const PassCriteria notEqual{.comparisonType = kNotEqual};
    const PassCriteria equal{.comparisonType = kEqual};
    struct Case {
        const char* name;
        std::int32_t length;
        PassCriteria criteria;
        CandidateSet::Form form;
        std::int32_t count;
    };
    for (const Case& c : {Case{"few kept", 5000, notEqual, CandidateSet::Form::Sorted, 1},
                          Case{"few dropped", 5000, equal, CandidateSet::Form::AllBut, 4999},
                          Case{"half kept", 10000, equal, CandidateSet::Form::Bitmap, 7499}}) {
        SCOPED_TRACE(c.name);
        const CandidateSet kept =
            narrowCandidates(CandidateSet::allPositions(c.length), current, previous, c.criteria);
        EXPECT_EQ(kept.form(), c.form);
        EXPECT_EQ(kept.count(), c.count);
        EXPECT_EQ(kept.positions(),
                  referencePass(current, previous, CandidateSet::allPositions(c.length).positions(),
                                c.criteria));
        EXPECT_LE(kept.storageBytes(), static_cast<std::size_t>(c.length) / 8 + 8);
    }
}

// A first pass compares a stretch of positions at a time and lists what passes (or what fails)
// until a bitmap is the smaller form. Changes that start sparse and turn dense, or the other way
// round, and values that straddle the border of two stretches must come out exactly as one
// whole pass, whether the pass keeps the changed positions (!=) or the others (=).
TEST_P(NarrowingByKernel, AFirstPassKeepsEveryChangeWhereverTheFormChanges) {
    constexpr std::int32_t kStretch = 4096 * 64;
    constexpr std::int32_t kLength = 3 * kStretch + 1000;
    struct Layout {
        const char* name;
        std::int32_t denseFrom;  // every byte from here on changes (0-based)
        std::int32_t denseTo;
        CandidateSet::Form keepingChanged;
        CandidateSet::Form keepingUnchanged;
    };
    for (const Layout& layout : {Layout{"sparse, then dense", kStretch + 5, kLength,
                                        CandidateSet::Form::Bitmap, CandidateSet::Form::Bitmap},
                                 Layout{"dense, then sparse", 0, kStretch - 3,
                                        CandidateSet::Form::Bitmap, CandidateSet::Form::Bitmap},
                                 Layout{"sparse throughout", 0, 0, CandidateSet::Form::Sorted,
                                        CandidateSet::Form::AllBut}}) {
        SCOPED_TRACE(layout.name);
        Bytes before(kLength, 7);
        Bytes after = before;
        for (std::int32_t at = 0; at < kLength; ++at) {
            const bool dense = at >= layout.denseFrom && at < layout.denseTo;
            // A change on the last byte of each stretch lets values of several bytes straddle.
            if (dense || at % 997 == 0 || at % kStretch == kStretch - 1) {
                after[static_cast<std::size_t>(at)] = 9;
            }
        }
        for (const std::int16_t size : {kOneByte, kFourBytes}) {
            for (const bool keepingChanged : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << "size " << size << (keepingChanged ? " !=" : " ="));
                Positions expected;
                for (std::int32_t position = 1; position <= kLength; ++position) {
                    const auto first = static_cast<std::size_t>(position - 1);
                    const auto last =
                        std::min(first + static_cast<std::size_t>(size), before.size());
                    if (std::equal(before.begin() + first, before.begin() + last,
                                   after.begin() + first) != keepingChanged) {
                        expected.push_back(position);
                    }
                }
                const std::int16_t op = keepingChanged ? kNotEqual : kEqual;
                const CandidateSet kept =
                    narrow(CandidateSet::allPositions(kLength), Snapshot::fromBytes(after),
                           Snapshot::fromBytes(before),
                           PassCriteria{.dataSize = size, .comparisonType = op});
                EXPECT_EQ(kept.form(),
                          keepingChanged ? layout.keepingChanged : layout.keepingUnchanged);
                EXPECT_EQ(kept.count(), static_cast<std::int32_t>(expected.size()));
                EXPECT_EQ(kept.positions(), expected);
            }
        }
    }
}

TEST(Narrowing, TellsHowFarALongPassHasCome) {
    constexpr std::int32_t kLength = 9 << 20;
    const Snapshot read = Snapshot::fromBytes(Bytes(kLength, 3));
    for (const auto& candidates : {CandidateSet::allPositions(kLength),
                                   CandidateSet::fromPositions(testing::sortedList(
                                       CandidateSet::allPositions(kLength).positions()))}) {
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        const CandidateSet kept = narrowCandidates(
            candidates, read, read, PassCriteria{.comparisonType = kEqual},
            [&](std::int64_t done, std::int64_t total) { reports.emplace_back(done, total); });
        EXPECT_EQ(kept.count(), kLength);
        ASSERT_GE(reports.size(), 2u);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_LE(reports[i].first, reports[i].second);
            if (i > 0) {
                EXPECT_GT(reports[i].first, reports[i - 1].first);
            }
        }
    }
    bool toldOfSmallPass = false;
    narrowCandidates(CandidateSet::allPositions(100), read, read, PassCriteria{},
                     [&](std::int64_t, std::int64_t) { toldOfSmallPass = true; });
    EXPECT_FALSE(toldOfSmallPass);
}

// ---- The choice of copy ----

// The choice on processors told as the features they have.
TEST(KernelChoice, TakesTheWidestCopyTheProcessorRunsOrTheOneAUserNames) {
    using enum KernelChoice::Refusal;
    const PassKernel* widest = builtKernels().back();
    struct Case {
        const char* name;
        FeatureSet processor;
        std::string_view requested;
        const PassKernel* expected;
        KernelChoice::Refusal refusal;
    };
    std::vector<Case> cases{
        {"no feature at all", 0, "", &kBaselinePass, None},
        {"every feature", ~FeatureSet{0}, "", widest, None},
        {"the baseline named", ~FeatureSet{0}, "baseline", &kBaselinePass, None},
        {"an unknown name", ~FeatureSet{0}, "avx1024", widest, UnknownName},
        {"a name of the wrong case", ~FeatureSet{0}, "BASELINE", widest, UnknownName}};
#if defined(__x86_64__)
    const FeatureSet avx2 = kAvx2Pass.builtFor;
    const FeatureSet avx512 = kAvx512Pass.builtFor;
    cases.insert(
        cases.end(),
        {{"what AVX2's copy is built for", avx2, "", &kAvx2Pass, None},
         {"AVX2 named", ~FeatureSet{0}, "avx2", &kAvx2Pass, None},
         {"AVX-512 named, but only AVX2 there", avx2, "avx512", &kAvx2Pass, NotRunnable},
         {"AVX-512 and AVX2 but no BMI2", avx512 & ~featureBit("bmi2"), "", &kBaselinePass, None},
         {"AVX-512 named, but no POPCNT", avx512 & ~featureBit("popcnt"), "avx512", &kBaselinePass,
          NotRunnable}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KernelChoice choice = chooseKernel(c.processor, c.requested);
        EXPECT_EQ(choice.kernel->name, c.expected->name);
        EXPECT_EQ(static_cast<int>(choice.refusal), static_cast<int>(c.refusal));
    }
}

// The compiler options of each copy built with its own, as CMake gives them to its file.
std::map<std::string, std::vector<std::string>> kernelOptions() {
    std::map<std::string, std::vector<std::string>> options;
    std::istringstream kernels(TROVELIGHT_KERNEL_OPTIONS);
    for (std::string kernel; std::getline(kernels, kernel, ',');) {
        const std::size_t equals = kernel.find('=');
        std::istringstream flags(kernel.substr(equals + 1));
        std::vector<std::string>& own = options[kernel.substr(0, equals)];
        for (std::string flag; flags >> flag;) {
            own.push_back(flag);
        }
    }
    return options;
}

// A flag -m<name> lets the compiler use the instructions of feature <name> anywhere in that
// copy: the copy must never be taken on a processor without it, named or not.
TEST(KernelChoice, NeverTakesACopyOnAProcessorWithoutAFeatureItsFlagsAllow) {
    const auto options = kernelOptions();
    EXPECT_EQ(options.size() + 1, builtKernels().size())
        << "every copy but the baseline is built with options of its own";
    for (const PassKernel* kernel : builtKernels()) {
        SCOPED_TRACE(kernel->name);
        const auto own = options.find(std::string(kernel->name));
        if (own == options.end()) {
            EXPECT_EQ(kernel, &kBaselinePass);
            continue;
        }
        for (const std::string& flag : own->second) {
            if (!flag.starts_with("-m")) {
                continue;
            }
            SCOPED_TRACE(flag);
            const FeatureSet feature = featureBit(flag.substr(2));
            ASSERT_NE(feature, 0u) << "a feature that the processor check does not know";
            const FeatureSet lacking = ~feature;
            EXPECT_FALSE(runsOn(*kernel, lacking));
            for (const std::string_view requested : {std::string_view(), kernel->name}) {
                EXPECT_EQ(chooseKernel(lacking, requested).kernel->builtFor & feature, 0u)
                    << "requested: " << requested;
            }
        }
    }
}

}  // namespace
}  // namespace trovelight
