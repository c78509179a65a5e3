// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/screen_placement.h"

#include <algorithm>
#include <cstdint>

namespace trovelight {
namespace {

// How far two stretches overlap, or, as a negative number, how far apart they are.
std::int64_t overlap(int start, int length, int otherStart, int otherLength) {
    const std::int64_t end = std::int64_t{start} + length;
    const std::int64_t otherEnd = std::int64_t{otherStart} + otherLength;
    return std::min(end, otherEnd) - std::max<std::int64_t>(start, otherStart);
}

// How much of the window the screen holds, the larger the better: the shared area, or, for a
// screen that holds none of it, minus the square of the distance between them.
std::int64_t share(const PixelRect& window, const PixelRect& screen) {
    const std::int64_t across = overlap(window.left, window.width, screen.left, screen.width);
    const std::int64_t down = overlap(window.top, window.height, screen.top, screen.height);
    if (across > 0 && down > 0) {
        return across * down;
    }
    const std::int64_t gapAcross = std::max<std::int64_t>(0, -across);
    const std::int64_t gapDown = std::max<std::int64_t>(0, -down);
    return -(gapAcross * gapAcross + gapDown * gapDown);
}

// The start that keeps a stretch inside the screen's, or at the screen's start when it is longer.
int keptStart(int start, int length, int screenStart, int screenLength) {
    const std::int64_t lastStart = std::int64_t{screenStart} + screenLength - length;
    return static_cast<int>(
        std::max<std::int64_t>(screenStart, std::min<std::int64_t>(start, lastStart)));
}

}  // namespace

PixelRect keptOnScreen(const PixelRect& window, std::span<const PixelRect> screens) {
    if (screens.empty()) {
        return window;
    }
    const PixelRect* best = &screens.front();
    for (const PixelRect& screen : screens.subspan(1)) {
        if (share(window, screen) > share(window, *best)) {
            best = &screen;
        }
    }
    return {keptStart(window.left, window.width, best->left, best->width),
            keptStart(window.top, window.height, best->top, best->height), window.width,
            window.height};
}

}  // namespace trovelight
