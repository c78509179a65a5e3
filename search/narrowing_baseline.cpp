// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing_kernel.h"
#include "search/narrowing_kernels.h"

namespace trovelight {

CandidateSet narrowWithBaseline(CandidateSet candidates, const Snapshot& current,
                                const Snapshot& previous, std::int32_t limit,
                                const PassCriteria& criteria) {
    return narrowWithin(std::move(candidates), current, previous, limit, criteria);
}

}  // namespace trovelight
