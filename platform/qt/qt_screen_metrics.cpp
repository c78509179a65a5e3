// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen_placement.h"

namespace trovelight {

ScreenGeometry QtScreenMetrics::primaryScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When Qt reports no primary screen, the caller gets a value-initialised geometry.
    if (screen == nullptr) {
        return {};
    }
    // The whole screen, panels included, unlike screenAreas, which takes each screen's available
    // area.
    const QSize size = screen->geometry().size();
    return {size.width(), size.height(), screen->logicalDotsPerInchX(),
            screen->logicalDotsPerInchY()};
}

// Qt lists the primary screen first.
std::vector<PixelRect> QtScreenMetrics::screenAreas() const {
    std::vector<PixelRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

QSize desktopFrame(const QWidget& window) {
    // The window itself is tried before its parent, and a missing parent is skipped.
    const QWidget* const framed[] = {&window, window.parentWidget()};
    for (const QWidget* candidate : framed) {
        if (candidate == nullptr) {
            continue;
        }
        // Outer size less inner size: 1026 by 797 outside a 1024 by 768 client gives 2 by 29.
        const QSize frame = candidate->frameGeometry().size() - candidate->geometry().size();
        // Both zero means not framed yet, so the next candidate is tried.
        if (!frame.isNull()) {
            return frame;
        }
    }
    return {0, 0};
}

QPoint placeOnScreen(const QRect& outer, std::span<const PixelRect> screens) {
    // Only the top left of the rectangle keptOnScreen returns is used.
    const PixelRect kept =
        keptOnScreen({outer.x(), outer.y(), outer.width(), outer.height()}, screens);
    return {kept.left, kept.top};
}

}  // namespace trovelight
