// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_form_layout.h"

int main(int argc, char** argv) {
    // Test discovery runs this program during the build, where no display may exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    trovelight::loadLayoutFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
