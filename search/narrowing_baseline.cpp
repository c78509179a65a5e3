// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The copy of the pass that runs wherever the program does: SSE2's 16 bytes a compare on x86-64,
// a loop over the bytes elsewhere.
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

constinit const PassKernel kBaselinePass = passKernelOfThisFile("baseline");

}  // namespace trovelight
