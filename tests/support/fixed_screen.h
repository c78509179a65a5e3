// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include "platform/screen_metrics.h"

namespace trovelight::testing {

// A screen of whatever size a test sets, 1024 x 768 pixels at 96 dots per inch unless told.
class FixedScreen final : public ScreenMetrics {
public:
    ScreenGeometry primaryScreen() const override { return geometry; }

    ScreenGeometry geometry{1024, 768, 96, 96};
};

}  // namespace trovelight::testing
