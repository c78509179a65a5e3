// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "search/narrowing_by_instruction_set.h"

namespace trovelight {
namespace {

constexpr const PassKernel* kBuiltKernels[] = {&kBaselinePass,
#if defined(__x86_64__)
                                               &kAvx2Pass, &kAvx512Pass
#endif
};

// The copy every pass of this run takes, chosen once. TROVELIGHT_KERNEL forces one, so that a
// user can tell whether a wrong result depends on it; a name that cannot be followed is said
// once on standard error, where whoever set the variable looks.
const PassKernel& kernelOfThisRun() {
    static const PassKernel& chosen = []() -> const PassKernel& {
        const char* requested = std::getenv("TROVELIGHT_KERNEL");
        const std::string name = requested != nullptr ? requested : "";
        const KernelChoice choice = chooseKernel(processorFeatures(), name);
        const std::string taken(choice.kernel->name);
        switch (choice.refusal) {
            case KernelChoice::Refusal::UnknownName: {
                std::string known;
                for (const PassKernel* kernel : builtKernels()) {
                    known += (known.empty() ? "" : ", ") + std::string(kernel->name);
                }
                std::fprintf(stderr,
                             "TROVELIGHT_KERNEL=%s names no kernel of this build (%s); "
                             "using %s\n",
                             name.c_str(), known.c_str(), taken.c_str());
                break;
            }
            case KernelChoice::Refusal::NotRunnable:
                std::fprintf(stderr,
                             "TROVELIGHT_KERNEL=%s: this processor cannot run that kernel; "
                             "using %s\n",
                             name.c_str(), taken.c_str());
                break;
            case KernelChoice::Refusal::None:
                break;
        }
        return *choice.kernel;
    }();
    return chosen;
}

}  // namespace

FeatureSet processorFeatures() {
#if defined(__x86_64__)
    // The checks read what the processor told at start-up; a call from a constructor that runs
    // before that must ask first.
    __builtin_cpu_init();
#endif
#define TROVELIGHT_IF_PROCESSOR_HAS(name, macro) \
    | (__builtin_cpu_supports(name) ? featureBit(name) : 0)
    return FeatureSet{0} TROVELIGHT_X86_FEATURES(TROVELIGHT_IF_PROCESSOR_HAS);
#undef TROVELIGHT_IF_PROCESSOR_HAS
}

std::span<const PassKernel* const> builtKernels() {
    return kBuiltKernels;
}

std::vector<const PassKernel*> runnableKernels() {
    const FeatureSet processor = processorFeatures();
    std::vector<const PassKernel*> runnable;
    std::ranges::copy_if(kBuiltKernels, std::back_inserter(runnable),
                         [&](const PassKernel* kernel) { return runsOn(*kernel, processor); });
    return runnable;
}

KernelChoice chooseKernel(FeatureSet processor, std::string_view requested) {
    // The widest copy compares 64 bytes in one instruction; the baseline runs wherever the
    // program does.
    const PassKernel* widest = &kBaselinePass;
    for (const PassKernel* kernel : kBuiltKernels) {
        if (runsOn(*kernel, processor)) {
            widest = kernel;
        }
    }
    if (requested.empty()) {
        return {widest, KernelChoice::Refusal::None};
    }
    const auto named = std::ranges::find(kBuiltKernels, requested, &PassKernel::name);
    if (named == std::end(kBuiltKernels)) {
        return {widest, KernelChoice::Refusal::UnknownName};
    }
    if (!runsOn(**named, processor)) {
        return {widest, KernelChoice::Refusal::NotRunnable};
    }
    return {*named, KernelChoice::Refusal::None};
}

CandidateSet narrowCandidatesWith(const PassKernel& kernel, CandidateSet candidates,
                                  const Snapshot& current, const Snapshot& previous,
                                  const PassCriteria& criteria, const ProgressReport& progress) {
    const std::int32_t limit = std::min({candidates.extent(), current.length(), previous.length()});
    if (candidates.empty() || limit < 1) {
        return {};
    }
    const ProgressReport quiet = [](std::int64_t, std::int64_t) {};
    return kernel.narrow(std::move(candidates), PassInputs{current, previous, limit, criteria,
                                                           progress ? progress : quiet});
}

CandidateSet narrowCandidates(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, const PassCriteria& criteria,
                              const ProgressReport& progress) {
    return narrowCandidatesWith(kernelOfThisRun(), std::move(candidates), current, previous,
                                criteria, progress);
}

}  // namespace trovelight
