// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing.h"

#include <algorithm>

#include "search/narrowing_by_instruction_set.h"

namespace trovelight {

CandidateSet narrowCandidates(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, const PassCriteria& criteria,
                              const ProgressReport& progress) {
    const std::int32_t limit = std::min({candidates.extent(), current.length(), previous.length()});
    if (candidates.empty() || limit < 1) {
        return {};
    }
#if defined(__x86_64__)
    // The widest vectors compare 64 bytes in one instruction: use them where the processor can.
    static const auto narrowWith = __builtin_cpu_supports("avx512bw") ? narrowWithAvx512
                                   : __builtin_cpu_supports("avx2")   ? narrowWithAvx2
                                                                      : narrowWithBaseline;
#else
    constexpr auto narrowWith = narrowWithBaseline;
#endif
    const ProgressReport quiet = [](std::int64_t, std::int64_t) {};
    return narrowWith(std::move(candidates),
                      PassInputs{current, previous, limit, criteria, progress ? progress : quiet});
}

}  // namespace trovelight
