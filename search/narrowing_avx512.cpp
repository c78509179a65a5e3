// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The copy of the pass for processors with AVX-512's byte instructions (AVX512BW): 64 bytes a
// compare.
#define TROVELIGHT_KERNEL_AVX512
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

constinit const PassKernel kAvx512Pass = passKernelOfThisFile("avx512");

}  // namespace trovelight
