// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt_screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace trovelight {

ScreenGeometry QtScreenMetrics::primaryScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // When Qt reports no primary screen, a value-initialised geometry is returned.
    if (screen == nullptr) {
        return {};
    }
    // The whole screen's size, with logical rather than physical dots per inch.
    const QSize size = screen->geometry().size();
    return {size.width(), size.height(), screen->logicalDotsPerInchX(),
            screen->logicalDotsPerInchY()};
}

}  // namespace trovelight
