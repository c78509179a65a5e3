// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "search/narrowing.h"

namespace trovelight {

// What a pass compares, for the copies of the comparison below.
struct PassInputs {
    const Snapshot& current;
    const Snapshot& previous;
    // Candidates past this position no longer lie inside both reads.
    std::int32_t limit;
    const PassCriteria& criteria;
    const ProgressReport& progress;
};

// The extensions of x86-64 that a copy of the pass may be built for, each named once: by the
// name that the compiler's target attribute (and its flag -m<name>) and the processor check
// (__builtin_cpu_supports) give it, beside the macro that the compiler defines when a file's
// options allow its instructions. A copy is taken only on a processor that has every feature
// it was built for. These are the features of x86-64's levels 2 to 4 that both GCC and Clang
// can check; a copy whose target names any other does not compile.
#if defined(__x86_64__)
#define TROVELIGHT_X86_FEATURES(FEATURE) \
    FEATURE("sse3", __SSE3__)            \
    FEATURE("ssse3", __SSSE3__)          \
    FEATURE("sse4.1", __SSE4_1__)        \
    FEATURE("sse4.2", __SSE4_2__)        \
    FEATURE("popcnt", __POPCNT__)        \
    FEATURE("avx", __AVX__)              \
    FEATURE("avx2", __AVX2__)            \
    FEATURE("bmi", __BMI__)              \
    FEATURE("bmi2", __BMI2__)            \
    FEATURE("fma", __FMA__)              \
    FEATURE("avx512f", __AVX512F__)      \
    FEATURE("avx512bw", __AVX512BW__)    \
    FEATURE("avx512cd", __AVX512CD__)    \
    FEATURE("avx512dq", __AVX512DQ__)    \
    FEATURE("avx512vl", __AVX512VL__)
#else
#define TROVELIGHT_X86_FEATURES(FEATURE)
#endif

// A set of those features: bit i stands for the i-th of the list.
using FeatureSet = std::uint32_t;

#define TROVELIGHT_ONE_MORE(name, macro) +1
#define TROVELIGHT_NAME_OF(name, macro) std::string_view(name),
inline constexpr std::array<std::string_view, 0 TROVELIGHT_X86_FEATURES(TROVELIGHT_ONE_MORE)>
    kFeatureNames{TROVELIGHT_X86_FEATURES(TROVELIGHT_NAME_OF)};
#undef TROVELIGHT_NAME_OF
#undef TROVELIGHT_ONE_MORE

// The bit of the feature of that name, or none for a name the list lacks.
constexpr FeatureSet featureBit(std::string_view name) {
    for (std::size_t i = 0; i < kFeatureNames.size(); ++i) {
        if (kFeatureNames[i] == name) {
            return FeatureSet{1} << i;
        }
    }
    return 0;
}

// The features of names separated by commas, as a target attribute takes them. A name the list
// lacks stops the compiler: the check of the processor could not cover it.
consteval FeatureSet featuresNamed(std::string_view names) {
    FeatureSet features = 0;
    while (!names.empty()) {
        const std::size_t comma = std::min(names.find(','), names.size());
        const FeatureSet feature = featureBit(names.substr(0, comma));
        if (feature == 0) {
            throw "a feature that the processor check does not know";
        }
        features |= feature;
        names.remove_prefix(std::min(comma + 1, names.size()));
    }
    return features;
}

namespace {
// The features that the compiler options of the file including this header allow everywhere in
// it (those of a build for a newer processor than x86-64's first). A macro the compiler defines
// for them expands to 1; one it leaves undefined stays its own name. A target region does not
// change them.
#define TROVELIGHT_TEXT_OF(macro) #macro
#define TROVELIGHT_IF_BUILT_WITH(name, macro) \
    | (std::string_view(TROVELIGHT_TEXT_OF(macro)) == "1" ? featureBit(name) : 0)
constexpr FeatureSet kFeaturesOfThisFile = 0 TROVELIGHT_X86_FEATURES(TROVELIGHT_IF_BUILT_WITH);
#undef TROVELIGHT_IF_BUILT_WITH
#undef TROVELIGHT_TEXT_OF
}  // namespace

// The features of the list that this processor has.
FeatureSet processorFeatures();

// One copy of the comparison, built for one instruction set.
struct PassKernel {
    // How TROVELIGHT_KERNEL and the tests call it: baseline, avx2, avx512, portable.
    std::string_view name;
    CandidateSet (*narrow)(CandidateSet candidates, const PassInputs& in);
    // The features its target region names (kernel_region.h), empty for a copy without one.
    std::string_view target;
    // What the compiler may use in it: those, and what its file's options allow.
    FeatureSet builtFor;
};

// Defined by narrowing_baseline.cpp, narrowing_avx2.cpp and narrowing_avx512.cpp.
extern const PassKernel kBaselinePass;
#if defined(__x86_64__)
extern const PassKernel kAvx2Pass;
extern const PassKernel kAvx512Pass;
#endif
// Defined by narrowing_portable.cpp, which only the tests and the fuzz target link: the copy
// without vector instructions, which no program takes where the baseline has them.
extern const PassKernel kPortablePass;

// Every copy built into the program, the baseline first and the widest last.
std::span<const PassKernel* const> builtKernels();

// Whether a processor that has the features `processor` runs the copy.
constexpr bool runsOn(const PassKernel& kernel, FeatureSet processor) {
    return (kernel.builtFor & ~processor) == 0;
}

// The copies this processor runs, the baseline first.
std::vector<const PassKernel*> runnableKernels();

// The copy a pass takes on a processor that has the features `processor`: the one named
// `requested`, where the processor runs it, else the widest it runs.
struct KernelChoice {
    enum class Refusal { None, UnknownName, NotRunnable };
    const PassKernel* kernel;
    // Why the requested copy was not taken; None also when none was requested.
    Refusal refusal;
};
KernelChoice chooseKernel(FeatureSet processor, std::string_view requested);

// narrowCandidates with the given copy of the comparison.
CandidateSet narrowCandidatesWith(const PassKernel& kernel, CandidateSet candidates,
                                  const Snapshot& current, const Snapshot& previous,
                                  const PassCriteria& criteria,
                                  const ProgressReport& progress = {});

}  // namespace trovelight
