// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_form_layout.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <filesystem>

// These tests run twice: on a screen as it comes, and scaled to twice the size (QT_SCALE_FACTOR,
// tests/gui_tests.cmake), as a high-DPI screen is.
namespace trovelight {
namespace {

bool wineFontInstalled() {
    return std::filesystem::exists("/usr/share/wine/fonts/ms_sans_serif.ttf");
}

// The box around the dark pixels of a text as a label draws it on the screen, in device pixels.
QRect inkOf(const QFont& font, const QString& text) {
    QLabel label(text);
    label.setFont(font);
    label.adjustSize();
    const QImage image = label.grab().toImage();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The test program has loaded the layout's fonts, as the window program does at start.
TEST(LayoutFonts, TheBitmapFaceIsTakenOnlyOnAScreenThatIsNotScaled) {
    if (!wineFontInstalled()) {
        GTEST_SKIP() << "Debian's fonts-wine is not installed";
    }
    const bool scaled = !qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0);
    EXPECT_EQ(QFontInfo(dialogFont(false)).family(),
              scaled ? QStringLiteral("Liberation Sans") : QStringLiteral("MS Sans Serif"));
    const QFontInfo bold(dialogFont(true));
    EXPECT_TRUE(bold.bold()) << bold.family().toStdString();
    EXPECT_GT(QFontMetrics(dialogFont(true)).horizontalAdvance(QStringLiteral("Data Size:")),
              QFontMetrics(dialogFont(false)).horizontalAdvance(QStringLiteral("Data Size:")))
        << "a bold caption is drawn wider than a regular one";
}

// Text in the dialog font fills about the room of the same text in a scalable face of its size,
// at every scale: a bitmap drawn at its own size on a scaled screen would be half as tall.
TEST(LayoutFonts, TheDialogFontDrawsTextAtTheSizeOfAScalableFace) {
    const QString text = QStringLiteral("Search Hex");
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        const QRect drawn = inkOf(dialogFont(bold), text);
        const QRect scalable = inkOf(arialFont(8.25, bold), text);
        ASSERT_FALSE(scalable.isEmpty());
        EXPECT_NEAR(drawn.height(), scalable.height(), scalable.height() / 4.0);
        EXPECT_NEAR(drawn.width(), scalable.width(), scalable.width() / 4.0);
    }
}

}  // namespace
}  // namespace trovelight
