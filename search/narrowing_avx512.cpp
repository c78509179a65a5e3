// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "search/narrowing_by_instruction_set.h"

#include "search/narrowing_kernel.h"

namespace trovelight {

constinit const PassKernel kAvx512Pass{"avx512", narrowWithin, kFeaturesOfThisFile};

}  // namespace trovelight
