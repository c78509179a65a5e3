// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>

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

// One copy of the comparison per instruction set; narrowCandidates picks one.
CandidateSet narrowWithBaseline(CandidateSet candidates, const PassInputs& in);
#if defined(__x86_64__)
CandidateSet narrowWithAvx2(CandidateSet candidates, const PassInputs& in);
CandidateSet narrowWithAvx512(CandidateSet candidates, const PassInputs& in);
#endif

}  // namespace trovelight
