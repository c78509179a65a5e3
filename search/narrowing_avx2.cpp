// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
//
// The copy of the pass for processors with AVX2, BMI2 and POPCNT: 32 bytes a compare.
#define TROVELIGHT_KERNEL_AVX2
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

constinit const PassKernel kAvx2Pass = passKernelOfThisFile("avx2");

}  // namespace trovelight
