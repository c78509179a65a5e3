// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <span>

#include "platform/screen_metrics.h"

namespace trovelight {

// The desktop's screens in device-independent pixels: the primary one with its logical dots per
// inch, and the area of each that windows may stand in.
class QtScreenMetrics final : public ScreenMetrics {
public:
    ScreenGeometry primaryScreen() const override;
    std::vector<PixelRect> screenAreas() const override;
};

// The frame the desktop gives a window: its own once it has one, until then its owner's, of the
// same kind; none while neither has been framed. The desktop frames a window only once it shows
// it, and even a window being shown has no frame until the desktop has put one round it.
QSize desktopFrame(const QWidget& window);

// The top left, frame included, at which a window whose outer rectangle is `outer` lies wholly
// on the screen that holds most of it (keptOnScreen).
QPoint placeOnScreen(const QRect& outer, std::span<const PixelRect> screens);

}  // namespace trovelight
