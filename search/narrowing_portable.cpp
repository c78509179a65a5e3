// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The copy of the pass without vector instructions: the byte masks loop over the bytes, as in
// the baseline of a processor other than x86-64. On x86-64 the program never takes it (SSE2 is
// always there); it is built for the tests and the fuzz target, which hold it to the same
// reference as the others, so that the code those processors run has run.
#define TROVELIGHT_KERNEL_PORTABLE
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

constinit const PassKernel kPortablePass = passKernelOfThisFile("portable");

}  // namespace trovelight
