// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/status_panels.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "platform/qt/qt_form_layout.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

// The status bar as the main window places it, in the window's font.
class StatusPanelsTest : public ::testing::Test {
protected:
    // At 15 twips a pixel, 5340 by 285 twips is 356 by 19 pixels, so the panels fill the window
    // exactly.
    StatusPanelsTest() {
        window.setFont(dialogFont(false));
        window.resize(356, 19);
        panels->setGeometry(twipsRect(0, 0, 5340, 285));
        window.show();
    }

    // Panels are found by object name, numbered from 1.
    QLabel* label(int panel) const {
        return panels->findChild<QLabel*>(QStringLiteral("StatusBarPanel%1").arg(panel));
    }
    // Whether the panel's text, as drawn, lies within the panel.
    bool fits(int panel) const {
        // The text fits only if its full drawn advance plus the indent stays within the contents
        // rect, so an elided or clipped text fails.
        const QLabel* shown = label(panel);
        return shown->fontMetrics().horizontalAdvance(shown->text()) + shown->indent() <=
               shown->contentsRect().width();
    }

    QWidget window;
    StatusPanels* panels = new StatusPanels(&window);
};

TEST_F(StatusPanelsTest, CountsOfEveryLengthShowWhole) {
    // Counts run from zero up to the largest 32-bit signed value, giving texts of every length the
    // panel must hold.
    for (const std::int32_t count : {0, 1024, 268435456, 1073741824, 2147483647}) {
        const QString text = QString::fromStdString(messages::countText(count));
        SCOPED_TRACE(text.toStdString());
        panels->setPanelText(1, QStringLiteral("slot1.sav"));
        panels->setPanelText(2, text);
        EXPECT_EQ(label(2)->text(), text);
        EXPECT_TRUE(fits(2));
        EXPECT_TRUE(fits(1));
        // Panel 2 may widen for a long count, but only at panel 1's cost: their sum stays 252 and
        // panel 3 stays 100.
        EXPECT_EQ(label(1)->width() + label(2)->width(), 156 + 96) << "the bar keeps its width";
        EXPECT_EQ(label(3)->width(), 100);
    }
}

TEST_F(StatusPanelsTest, AShortCountKeepsTheDesignedWidths) {
    // A long count followed by a short one must give back the designed widths, so a widening does
    // not stick.
    panels->setPanelText(2, QString::fromStdString(messages::countText(268435456)));
    panels->setPanelText(2, QString::fromStdString(messages::countText(4096)));
    EXPECT_EQ(label(1)->width(), 156);
    EXPECT_EQ(label(2)->width(), 96);
}

TEST_F(StatusPanelsTest, ALongNameIsShortenedInTheMiddleAndKeptWhole) {
    const QString name = QStringLiteral("Slot 12 - The Long Road North - autosave 2026-12-12.sav");
    const QString path = QStringLiteral("/home/player/games/") + name;
    for (const std::int32_t count : {7, 1073741824}) {
        SCOPED_TRACE(count);
        panels->setPanelText(2, QString::fromStdString(messages::countText(count)));
        panels->setPanelText(1, name, path);
        const QString shown = label(1)->text();
        // U+2026 is the ellipsis; together with the start and end checks it shows the name was cut
        // in the middle.
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Slot"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".sav"))) << shown.toStdString();
        EXPECT_TRUE(fits(1));
        // The panel keeps the full name and the path even though the label shows a shortened name.
        EXPECT_EQ(panels->panelText(1), name);
        EXPECT_EQ(panels->panelToolTip(1), path);
        EXPECT_EQ(label(1)->toolTip(), path);
    }
}

}  // namespace
}  // namespace trovelight
