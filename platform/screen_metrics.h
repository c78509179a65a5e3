// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <cmath>
#include <vector>

namespace trovelight {

// The screen that windows are placed on, as the system reports it: its size in pixels and how
// many logical dots make an inch in each direction.
struct ScreenGeometry {
    int width = 0;
    int height = 0;
    double dotsPerInchX = 96;
    double dotsPerInchY = 96;
};

// A rectangle of the desktop in pixels; the desktop's origin is the primary screen's top left.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Asks the system about the screen; tests stand in a screen of their own.
class ScreenMetrics {
public:
    virtual ~ScreenMetrics() = default;

    virtual ScreenGeometry primaryScreen() const = 0;
    // Where windows may stand: each screen's area less the desktop's panels, the primary first.
    virtual std::vector<PixelRect> screenAreas() const = 0;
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
