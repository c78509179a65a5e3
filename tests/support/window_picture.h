// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace trovelight::testing {

// The window as the X server shows it, with the frame that the window manager drew around it;
// none when the window was never shown.
inline QPixmap framedPicture(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return {};
    }
    // Time for the window manager to draw its frame and for the window to settle in it.
    QTest::qWait(300);
    const QRect frame = window.frameGeometry();
    return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

}  // namespace trovelight::testing
