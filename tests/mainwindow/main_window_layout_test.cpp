// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "mainwindow/main_window_fixture.h"

namespace trovelight::testing {
namespace {

using MainWindowLayoutTest = MainWindowTest;

// Frames are asked for their title and every kind of button for its text; anything else, such as
// the list, the value box or the bars, counts as having no caption, so those cases expect "".
QString caption(const QWidget* widget) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return frame->title();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Where the design places a control: on the frame that holds it, or else on the window, however
// the widgets that group controls are nested.
QRect designedPlace(const QWidget* widget) {
    // Starts at the parent and climbs until it reaches a group box or the window itself, passing
    // over any plain layout widgets in between; the widget must have a parent.
    const QWidget* container = widget->parentWidget();
    while (!container->isWindow() && qobject_cast<const QGroupBox*>(container) == nullptr) {
        container = container->parentWidget();
    }
    // The position is first given in the parent's coordinates and then mapped into the
    // container's, so lstAddress inside frmAddresses comes out as (6, 18) whatever widgets sit
    // between them.
    return {widget->parentWidget()->mapTo(container, widget->pos()), widget->size()};
}

// Equal minimum and maximum sizes keep the window at 356 by 491, and without the maximize button
// its title bar offers no way to enlarge it.
TEST_F(MainWindowLayoutTest, WindowHasItsCaptionAndAFixedSize) {
    EXPECT_EQ(window().windowTitle(), "Trovelight - [1.0]");
    EXPECT_EQ(window().size(), QSize(356, 491));
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_FALSE(window().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window().windowIcon().isNull());
}

TEST_F(MainWindowLayoutTest, ControlsHaveTheirCaptionsAndPlaces) {
    struct Case {
        const char* name;
        const char* caption;
        QRect geometry;
    };
    // Each rectangle is relative to the frame holding the control, or to the window for frames and
    // bars; txtValue and shpValue are expected to share one rectangle.
    const Case cases[] = {
        {"Toolbar", "", {0, 0, 356, 54}},
        {"frmAddresses", "Addresses:", {6, 60, 343, 211}},
        {"lstAddress", "", {6, 18, 331, 187}},
        {"frmDataSize", "Data Size:", {6, 276, 73, 139}},
        {"opt1Byte", "1 Byte", {6, 24, 61, 13}},
        {"opt2Bytes", "2 Bytes", {6, 54, 61, 14}},
        {"opt3Bytes", "3 Bytes", {6, 85, 61, 14}},
        {"opt4Bytes", "4 Bytes", {6, 114, 61, 13}},
        {"frmComparisonType", "Comparison Type:", {84, 276, 145, 139}},
        {"optLessThan", "< (Less than)", {6, 24, 133, 13}},
        {"optGreaterThan", "> (Greater than)", {6, 42, 133, 13}},
        {"optLessOrEqual", "<= (Less or equal)", {6, 60, 133, 13}},
        {"optGreaterOrEqual", ">= (Greater or equal)", {6, 78, 133, 13}},
        {"optEqual", "= (Equal)", {6, 96, 133, 13}},
        {"optNotEqual", "!= (Not Equal)", {6, 114, 133, 13}},
        {"frmCompareTo", "Compare To:", {234, 276, 115, 67}},
        {"optPreviousValue", "Previous value", {6, 24, 103, 13}},
        {"optEnteredValue", "Entered value", {6, 42, 103, 13}},
        {"frmDataType", "Date Type:", {234, 348, 115, 67}},
        {"optUnsigned", "Unsigned (>=0)", {6, 24, 103, 13}},
        {"optSigned", "Signed (+ or -)", {6, 42, 103, 13}},
        {"frmValue", "Enter a value:", {6, 420, 193, 43}},
        {"txtValue", "", {6, 18, 181, 19}},
        {"shpValue", "", {6, 18, 181, 19}},
        {"cmdSearch", "&Search", {204, 420, 85, 49}},
        {"cmdReset", "&Reset", {294, 420, 55, 49}},
        {"StatusBar", "", {0, 472, 356, 19}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const QWidget* widget = control(expected.name);
        // control() has already recorded which name is missing; the assertion then ends the whole
        // test rather than calling caption() on a null widget.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(caption(widget), expected.caption);
        EXPECT_EQ(designedPlace(widget), expected.geometry);
    }
}

TEST_F(MainWindowLayoutTest, FramesAndOptionsUseTheirFonts) {
    for (const char* name :
         {"frmDataSize", "frmComparisonType", "frmCompareTo", "frmDataType", "frmAddresses",
          "frmValue", "opt1Byte", "optSigned", "txtValue", "lstAddress"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(control(name)->font().bold());
        // 8.25 points is compared exactly, so a font rounded to 8 or 8.5 points fails.
        EXPECT_DOUBLE_EQ(control(name)->font().pointSizeF(), 8.25);
    }
    for (const char* name : {"cmdSearch", "cmdReset", "StatusBar"}) {
        SCOPED_TRACE(name);
        // Only boldness is checked here; these controls may use any size.
        EXPECT_FALSE(control(name)->font().bold());
    }
}

// No caption is cut off: every caption fits the room its control leaves for text.
TEST_F(MainWindowLayoutTest, CaptionsFitTheirControls) {
    // The caption is taken by value, so removing the mnemonic marker changes only the copy:
    // "&Search" is measured as "Search", the text actually drawn.
    const auto textWidth = [](const QWidget* widget, QString caption) {
        return widget->fontMetrics().horizontalAdvance(caption.remove(QLatin1Char('&')));
    };
    for (const QRadioButton* option : window().findChildren<QRadioButton*>()) {
        SCOPED_TRACE(option->objectName().toStdString());
        QStyleOptionButton style;
        // The style option must be filled from the button itself so that the style computes the
        // content area for this button's size and font, excluding the round indicator.
        style.initFrom(option);
        const QRect room =
            option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        EXPECT_LE(textWidth(option, option->text()), room.width());
    }
    for (const QToolButton* button : window().findChildren<QToolButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Four pixels of the button's width are kept out of the room for text.
        EXPECT_LE(textWidth(button, button->text()), button->width() - 4);
    }
    for (const QGroupBox* frame : window().findChildren<QGroupBox*>()) {
        SCOPED_TRACE(frame->objectName().toStdString());
        EXPECT_LE(textWidth(frame, frame->title()), frame->width());
    }
}

TEST_F(MainWindowLayoutTest, ToolbarHasFourCommandsAndTwoSeparatorsInOrder) {
    const QWidget* toolbar = control("Toolbar");
    // The two arrays run in step; nullptr marks a place where the toolbar must hold a separator,
    // that is a direct child that is not a tool button.
    const char* const keys[] = {"Savegame", "Options", nullptr, "Help", nullptr, "About"};
    const char* const captions[] = {"Savegame &File", "&Options", nullptr,
                                    "&Help",          nullptr,    "&About"};
    // Starting below zero lets the first item sit at x 0 and still pass the strictly increasing
    // check.
    int left = -1;
    std::size_t position = 0;
    // Only direct children count, so widgets nested inside buttons are not mistaken for items;
    // their order in the list must match their left-to-right order.
    for (QWidget* item : toolbar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Stops the test before an extra child would index past the arrays.
        ASSERT_LT(position, std::size(keys));
        SCOPED_TRACE(position);
        EXPECT_GT(item->x(), left);
        left = item->x();
        // The item's last pixel column must lie inside the toolbar, so no command is cut off at
        // the right edge.
        EXPECT_LE(item->geometry().right(), toolbar->width() - 1);
        const auto* button = qobject_cast<QToolButton*>(item);
        if (keys[position] == nullptr) {
            EXPECT_EQ(button, nullptr);
        } else {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->objectName(), keys[position]);
            EXPECT_EQ(button->text(), captions[position]);
            EXPECT_EQ(button->size(), QSize(83, 52));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            EXPECT_EQ(button->iconSize(), QSize(32, 32));
            EXPECT_TRUE(button->isEnabled());
        }
        ++position;
    }
    // Checks the count as well, so a toolbar with fewer items than expected also fails.
    EXPECT_EQ(position, std::size(keys));
}

// The picture is grey until the mouse is over the button, then coloured.
TEST_F(MainWindowLayoutTest, ToolbarPicturesAreGreyUntilHovered) {
    // A pixel counts as coloured only when it is visible and its red, green and blue differ; grey
    // pixels have all three equal, and fully transparent ones are skipped.
    const auto hasColour = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) > 0 &&
                    (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const char* key : {"Savegame", "Options", "Help", "About"}) {
        SCOPED_TRACE(key);
        const QIcon icon = control<QToolButton>(key)->icon();
        // The Normal mode picture is what the button shows at rest, and the Active mode picture is
        // what it shows under the mouse.
        EXPECT_FALSE(hasColour(icon.pixmap(32, 32, QIcon::Normal).toImage()));
        EXPECT_TRUE(hasColour(icon.pixmap(32, 32, QIcon::Active).toImage()));
    }
}

TEST_F(MainWindowLayoutTest, StatusBarHasThreeEmptyPanels) {
    // Indexed by panel number minus one, so panel 2 is expected to be 96 pixels wide.
    const int widths[] = {156, 96, 100};
    for (int panelNumber = 1; panelNumber <= 3; ++panelNumber) {
        SCOPED_TRACE(panelNumber);
        // The panels are found by the names StatusBarPanel1 to StatusBarPanel3; the temporary
        // Latin-1 bytes live until the call returns, which keeps constData valid.
        const auto* label = control<QLabel>(
            QStringLiteral("StatusBarPanel%1").arg(panelNumber).toLatin1().constData());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->width(), widths[panelNumber - 1]);
        EXPECT_TRUE(panel(panelNumber).isEmpty());
    }
}

TEST_F(MainWindowLayoutTest, ListShowsThreeColumnsAndStartsEmpty) {
    const auto* list = control<QTreeWidget>("lstAddress");
    // Asserting the count first keeps the loop below from reading columns that are not there.
    ASSERT_EQ(list->columnCount(), 3);
    const char* const headers[] = {"Address:", "Current Value:", "Previous Value:"};
    const int widths[] = {110, 107, 107};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), headers[column]);
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(MainWindowLayoutTest, OnlyTheToolbarWorksBeforeASavegameIsChosen) {
    // All fourteen option buttons, the value box and both command buttons must start disabled,
    // while the Savegame button stays usable.
    for (const char* name : kSearchControls) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(enabled(name));
    }
    EXPECT_TRUE(enabled("Savegame"));
}

// The order of every control that takes the focus, the option buttons that Tab passes over
// included: they keep their places, which the arrow keys follow.
TEST_F(MainWindowLayoutTest, TabVisitsTheControlsInTheirDesignedOrder) {
    // Option buttons that Tab skips are listed too, because this test walks the focus chain rather
    // than pressing Tab.
    const char* const order[] = {
        "lstAddress",  "opt1Byte",         "opt2Bytes",       "opt3Bytes",         "opt4Bytes",
        "optLessThan", "optGreaterThan",   "optLessOrEqual",  "optGreaterOrEqual", "optEqual",
        "optNotEqual", "optPreviousValue", "optEnteredValue", "optUnsigned",       "optSigned",
        "cmdSearch",   "cmdReset",         "txtValue"};
    QWidget* widget = control(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // Widgets that never take focus, such as frames and labels, are passed over, so only the
        // focusable controls are compared against the order.
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(widget->objectName(), order[i]);
    }
}

}  // namespace
}  // namespace trovelight::testing
