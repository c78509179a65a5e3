// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <vector>

#include "platform/screen_metrics.h"

namespace trovelight::testing {

// A screen of whatever size a test sets, 1024 x 768 pixels at 96 dots per inch unless told.
// Windows may stand anywhere on it, unless the test sets the screens' areas itself.
class FixedScreen final : public ScreenMetrics {
public:
    ScreenGeometry primaryScreen() const override { return geometry; }
    std::vector<PixelRect> screenAreas() const override {
        if (!areas.empty()) {
            return areas;
        }
        return {{0, 0, geometry.width, geometry.height}};
    }

    ScreenGeometry geometry{1024, 768, 96, 96};
    std::vector<PixelRect> areas;
};

}  // namespace trovelight::testing
