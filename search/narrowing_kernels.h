// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cstdint>

#include "search/narrowing.h"

namespace trovelight {

// One copy of the comparison per instruction set; narrowCandidates picks one.
CandidateSet narrowWithBaseline(CandidateSet candidates, const Snapshot& current,
                                const Snapshot& previous, std::int32_t limit,
                                const PassCriteria& criteria);
#if defined(__x86_64__)
CandidateSet narrowWithAvx2(CandidateSet candidates, const Snapshot& current,
                            const Snapshot& previous, std::int32_t limit,
                            const PassCriteria& criteria);
CandidateSet narrowWithAvx512(CandidateSet candidates, const Snapshot& current,
                              const Snapshot& previous, std::int32_t limit,
                              const PassCriteria& criteria);
#endif

}  // namespace trovelight
