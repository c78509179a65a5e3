// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <string>

#include "search/search_state.h"

namespace trovelight {

// A search as the user runs it: the state, the value typed for a comparison with an entered
// value, and whether a pass has locked the data size and signedness. The lock holds until the
// search starts afresh.
struct SearchSession {
    SearchState state;
    std::string valueText;
    bool sizeAndTypeLocked = false;
};

}  // namespace trovelight
