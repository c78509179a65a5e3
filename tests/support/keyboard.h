// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

namespace trovelight::testing {

// Makes a shown window the active one, as the desktop does when it opens, so that keys reach it.
inline void activate(QWidget& window) {
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The object name of the control that has the keyboard focus, empty when none has it.
inline std::string focused() {
    const QWidget* widget = QApplication::focusWidget();
    return widget == nullptr ? std::string() : widget->objectName().toStdString();
}

// A key pressed and released where the keyboard focus is.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* widget = QApplication::focusWidget();
    ASSERT_NE(widget, nullptr);
    QTest::keyClick(widget, key, modifiers);
}

// Shift+Tab, as the keyboard delivers it.
inline void pressShiftTab() {
    press(Qt::Key_Backtab, Qt::ShiftModifier);
}

}  // namespace trovelight::testing
