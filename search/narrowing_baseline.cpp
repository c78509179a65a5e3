// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

CandidateSet narrowWithBaseline(CandidateSet candidates, const PassInputs& in) {
    return narrowWithin(std::move(candidates), in);
}

}  // namespace trovelight
