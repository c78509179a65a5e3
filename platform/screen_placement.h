// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <span>

#include "platform/screen_metrics.h"

namespace trovelight {

// The window moved, keeping its size, so that it lies wholly on the screen that holds most of it,
// or on the nearest screen when none holds any of it; the first of equals wins. A window that
// lies wholly on a screen stays exactly where it is. One wider or taller than its screen keeps
// its left or top edge on it, since the title bar and the system menu are there. Without
// screens the window stays where it is.
PixelRect keptOnScreen(const PixelRect& window, std::span<const PixelRect> screens);

}  // namespace trovelight
