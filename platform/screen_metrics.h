// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cmath>

namespace trovelight {

// The screen that windows are placed on, as the system reports it: its size in pixels and how
// many logical dots make an inch in each direction.
struct ScreenGeometry {
    int width = 0;
    int height = 0;
    double dotsPerInchX = 96;
    double dotsPerInchY = 96;
};

// Asks the system about the screen; tests stand in a screen of their own.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;

    virtual ScreenGeometry primaryScreen() const = 0;
};

// A twip is 1/1440 inch: 15 to a pixel at 96 dots per inch.
inline constexpr double kTwipsPerInch = 1440;

inline constexpr double twipsPerPixel(double dotsPerInch) {
    return kTwipsPerInch / dotsPerInch;
}

// The whole pixel nearest to a place given in twips.
inline int pixelsFromTwips(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace trovelight
