// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_form_layout.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <filesystem>

namespace trovelight {
namespace {

// The test program has loaded the layout's fonts, as the window program does at start.
TEST(LayoutFonts, TheDialogFontIsTheFaceTheLayoutNamesAndBoldStaysBold) {
    if (!std::filesystem::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
        GTEST_SKIP() << "Debian's fonts-wine is not installed";
    }
    EXPECT_EQ(QFontInfo(dialogFont(false)).family(), QStringLiteral("MS Sans Serif"));
    const QFontInfo bold(dialogFont(true));
    EXPECT_TRUE(bold.bold()) << bold.family().toStdString();
    EXPECT_GT(QFontMetrics(dialogFont(true)).horizontalAdvance(QStringLiteral("Data Size:")),
              QFontMetrics(dialogFont(false)).horizontalAdvance(QStringLiteral("Data Size:")))
        << "a bold caption is drawn wider than a regular one";
}

}  // namespace
}  // namespace trovelight
