// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <functional>

namespace trovelight {

// The steps of a long piece of work that the user sees named while they run.
enum class WorkStep {
    ReadingFile,
    StoringOffsets,
    ComparingValues,
    ShowingValues,
    SavingProject,
    Done,
};

// Hears of each step as it begins ("Comparing values...", then "Done!").
using StatusReport = std::function<void(WorkStep)>;

}  // namespace trovelight
