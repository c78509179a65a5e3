// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dialogs/dialog_fixture.h"
#include "dialogs/options_dialog.h"
#include "platform/qt/qt_ui_services.h"
#include "support/keyboard.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

// The designed place of a new dialog on the 1024 x 768 screen: half the screen less half the
// dialog's 4680 x 3120 twips.
constexpr std::int16_t kCentredX = 7680 - 2340;
// In twips, 15 to a pixel: 768 x 15 / 2 = 5760, less 3120 / 2 = 1560, gives 4200, which is 280
// pixels. Likewise X is 7680 - 2340 = 5340 twips, or 356 pixels.
constexpr std::int16_t kCentredY = 5760 - 1560;

// Opens Options dialogs over the fixture's state, settings and scripted messages on the 1024 x 768
// screen.
class OptionsDialogTest : public DialogTest {
protected:
    // The dialog is made with new under owner. Closing it destroys it, as the closing test shows,
    // so a test must delete any dialog it never runs.
    OptionsDialog* openOptions() {
        return new OptionsDialog(&owner, state, *settings, ui, kScreen);
    }

    // True when the option button of that name is selected.
    static bool checked(const QDialog& dialog, const char* name) {
        return control<QRadioButton>(dialog, name)->isChecked();
    }
    static bool enabled(const QDialog& dialog, const char* name) {
        return control(dialog, name)->isEnabled();
    }
    static void click(const QDialog& dialog, const char* name) {
        QTest::mouseClick(control(dialog, name), Qt::LeftButton);
    }
    // The names of the dialog's selected option buttons, in tab order.
    static std::vector<std::string> selected(const QDialog& dialog) {
        // The names are taken in a fixed tab order, so two results compare equal only when the
        // same buttons are selected.
        std::vector<std::string> names;
        for (const char* name : {"optAddressDecimal", "optFirstlyDecimal0", "optFirstlyDecimal1",
                                 "optAddressHex", "optValueDecimal", "optValueHex"}) {
            if (checked(dialog, name)) {
                names.emplace_back(name);
            }
        }
        return names;
    }
};

TEST_F(OptionsDialogTest, FirstOpeningIsCentredAndShowsTheDefaultCodes) {
    // Opening alone computes the place and records it in state in twips; the dialog is not shown
    // until runModal.
    OptionsDialog* dialog = openOptions();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.optionsWindowX, kCentredX);
    EXPECT_EQ(state.optionsWindowY, kCentredY);
    // Widget positions are in pixels: 5340 / 15 = 356 and 4200 / 15 = 280.
    EXPECT_EQ(dialog->pos(), QPoint(kCentredX / 15, kCentredY / 15));
    runModal(*dialog, [](QDialog& shown) {
        EXPECT_TRUE(shown.isModal());
        // A new state's codes select decimal addresses from 1 and hexadecimal values.
        EXPECT_TRUE(checked(shown, "optAddressDecimal"));
        EXPECT_TRUE(checked(shown, "optFirstlyDecimal1"));
        EXPECT_TRUE(checked(shown, "optValueHex"));
        EXPECT_TRUE(enabled(shown, "optFirstlyDecimal0"));
        click(shown, "cmdCancel");
    });
}

TEST_F(OptionsDialogTest, StoredCodesChooseTheSelections) {
    struct Case {
        const char* name;
        std::int16_t showAddressAs;
        std::int16_t showValuesAs;
        std::vector<const char*> selected;
        bool firstDecimalEnabled;
    };
    // As the selections show, showAddressAs 0 is decimal from 0, 1 is decimal from 1 and 2 is
    // hexadecimal; showValuesAs 0 is decimal and 1 is hexadecimal.
    const Case cases[] = {
        {"decimal from 0",
         0,
         0,
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueDecimal"},
         true},
        {"decimal from 1", 1, 1, {"optAddressDecimal", "optFirstlyDecimal1", "optValueHex"}, true},
        // The decimal group keeps its designed choice, greyed.
        {"hexadecimal", 2, 1, {"optAddressHex", "optFirstlyDecimal0", "optValueHex"}, false},
        // Codes no choice stands for leave the designed selections.
        {"unknown", 7, -1, {"optAddressDecimal", "optFirstlyDecimal0", "optValueDecimal"}, true},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        state.showAddressAs = expected.showAddressAs;
        state.showValuesAs = expected.showValuesAs;
        OptionsDialog* dialog = openOptions();
        for (const char* name : expected.selected) {
            EXPECT_TRUE(checked(*dialog, name)) << name;
        }
        // Both nested buttons grey together while hexadecimal addresses are shown, while the frame
        // around them stays enabled.
        EXPECT_EQ(enabled(*dialog, "optFirstlyDecimal0"), expected.firstDecimalEnabled);
        EXPECT_EQ(enabled(*dialog, "optFirstlyDecimal1"), expected.firstDecimalEnabled);
        EXPECT_TRUE(enabled(*dialog, "frmDecimalAddress"));
        // Never shown, so never closed; it is deleted here instead.
        delete dialog;
    }
}

TEST_F(OptionsDialogTest, HexadecimalAddressesGreyTheFirstDecimalChoiceUntilDecimalComesBack) {
    state.showAddressAs = ShowAddressAs::kDecimalFrom1;
    runModal(*openOptions(), [](QDialog& shown) {
        // Choosing hexadecimal greys the nested group without changing its selection, so decimal
        // from 1 is still selected when decimal comes back.
        click(shown, "optAddressHex");
        EXPECT_FALSE(enabled(shown, "optFirstlyDecimal0"));
        EXPECT_FALSE(enabled(shown, "optFirstlyDecimal1"));
        click(shown, "optAddressDecimal");
        EXPECT_TRUE(enabled(shown, "optFirstlyDecimal0"));
        EXPECT_TRUE(enabled(shown, "optFirstlyDecimal1"));
        EXPECT_TRUE(checked(shown, "optFirstlyDecimal1"));
        click(shown, "cmdCancel");
    });
}

TEST_F(OptionsDialogTest, OkStoresTheChosenCodesAndSaysWhenTheyApply) {
    struct Case {
        const char* name;
        std::int16_t storedAddress;
        std::int16_t storedValues;
        std::vector<const char*> clicks;
        std::int16_t showAddressAs;
        std::int16_t showValuesAs;
    };
    // Each case sets codes in both the settings store and state, clicks, and then presses OK. OK
    // stores the codes of the selections, so an out-of-range code becomes what the dialog showed
    // in its place.
    const Case cases[] = {
        {"unchanged", 1, 1, {}, 1, 1},
        {"decimal from 0", 1, 1, {"optFirstlyDecimal0", "optValueDecimal"}, 0, 0},
        {"hexadecimal", 0, 0, {"optAddressHex", "optValueHex"}, 2, 1},
        // Decimal takes the place of hexadecimal, and the first decimal address is as it was.
        {"decimal after hexadecimal", 1, 1, {"optAddressHex", "optAddressDecimal"}, 1, 1},
        // What no choice stands for is stored as what the dialog shows instead.
        {"out of range", 7, 9, {}, 0, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        // Stored as well as put in state, so the check after OK shows that the stored value was
        // replaced, not merely written for the first time.
        store(SettingName::kShowAddressAs, expected.storedAddress);
        store(SettingName::kShowValuesAs, expected.storedValues);
        state.showAddressAs = expected.storedAddress;
        state.showValuesAs = expected.storedValues;
        // Emptied so that each case counts only the message its own OK raised.
        ui.forgetShown();
        runModal(*openOptions(), [&expected](QDialog& shown) {
            for (const char* name : expected.clicks) {
                click(shown, name);
            }
            click(shown, "cmdOK");
        });
        EXPECT_EQ(state.showAddressAs, expected.showAddressAs);
        EXPECT_EQ(state.showValuesAs, expected.showValuesAs);
        EXPECT_EQ(stored(SettingName::kShowAddressAs), expected.showAddressAs);
        EXPECT_EQ(stored(SettingName::kShowValuesAs), expected.showValuesAs);
        // Exactly one message per OK, whether or not anything changed.
        ASSERT_EQ(ui.shown().size(), 1U);
        const MessageRequest& message = ui.shown().front().request;
        EXPECT_EQ(message.text, "Any changes will be update in next search!");
        EXPECT_EQ(message.icon, MessageIcon::Information);
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.title, "Trovelight");
    }
}

// The desktop's own message box, owned as the program sets it up by the shown main window, stands
// over the dialog whose OK raised it.
TEST_F(OptionsDialogTest, OkSaysWhenTheChangesApplyOverTheDialog) {
    // The owner is shown, as the main window is when the program runs, and it is given to the
    // desktop services as the owner of their boxes.
    owner.show();
    QtUiServices desktop;
    desktop.setOwner(&owner);
    QPointer<QWidget> boxOwner;
    QString boxText;
    runModal(*new OptionsDialog(&owner, state, *settings, desktop, kScreen),
             [&boxOwner, &boxText](QDialog& shown) {
                 // Clicking OK opens the message box in its own modal loop and returns only when
                 // the box closes. So this check is queued beforehand and runs inside that loop:
                 // it reads the box's parent and text, then presses its default button.
                 QTimer::singleShot(0, [&boxOwner, &boxText] {
                     auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     ASSERT_NE(box, nullptr);
                     // A QPointer, because the box may be deleted once it closes.
                     boxOwner = box->parentWidget();
                     boxText = box->text();
                     box->defaultButton()->click();
                 });
                 click(shown, "cmdOK");
                 // The box stood over the dialog, not over the owner it was given.
                 EXPECT_EQ(boxOwner.data(), &shown);
             });
    EXPECT_EQ(boxText, "Any changes will be update in next search!");
}

TEST_F(OptionsDialogTest, CancelAndTheCloseBoxStoreNothingButThePosition) {
    // Three ways out. Enter on Cancel needs Cancel focused, since Return in a dialog otherwise
    // goes to the default button.
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> closings = {
        {"Cancel", [](QDialog& shown) { click(shown, "cmdCancel"); }},
        {"Enter on Cancel",
         [](QDialog& shown) {
             control(shown, "cmdCancel")->setFocus();
             QTest::keyClick(control(shown, "cmdCancel"), Qt::Key_Return);
         }},
        {"close box", [](QDialog& shown) { shown.close(); }},
    };
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        // A fresh state on each pass, so each closing starts from the defaults and the codes
        // checked are shown to be unchanged.
        state = SearchState();
        runModal(*openOptions(), [&close](QDialog& shown) {
            click(shown, "optAddressHex");
            click(shown, "optValueDecimal");
            // Moved to 40, 30 pixels. The place is stored on every closing, in twips: 600 and 450.
            shown.move(40, 30);
            close(shown);
        });
        EXPECT_EQ(state.showAddressAs, ShowAddressAs::kDecimalFrom1);
        EXPECT_EQ(state.showValuesAs, ShowValuesAs::kHexadecimal);
        // Nothing was stored for the codes: the optional is empty, not zero.
        EXPECT_EQ(stored(SettingName::kShowAddressAs), std::nullopt);
        EXPECT_EQ(stored(SettingName::kShowValuesAs), std::nullopt);
        EXPECT_EQ(stored(SettingName::kOptionsWindowX), 40 * 15);
        EXPECT_EQ(stored(SettingName::kOptionsWindowY), 30 * 15);
        EXPECT_TRUE(ui.shown().empty());
    }
}

TEST_F(OptionsDialogTest, EscDoesNothingAndEnterPressesOk) {
    runModal(*openOptions(), [this](QDialog& shown) {
        // Escape leaves the dialog open.
        QTest::keyClick(&shown, Qt::Key_Escape);
        EXPECT_TRUE(shown.isVisible());
        // Return on an option button presses OK without selecting that button, so the stored
        // values code is still hexadecimal.
        QTest::keyClick(control(shown, "optValueDecimal"), Qt::Key_Return);
        EXPECT_EQ(ui.shown().size(), 1U);
    });
    EXPECT_EQ(stored(SettingName::kShowValuesAs), ShowValuesAs::kHexadecimal);
}

// The focus starts on the selected button of the first group; Tab and Shift+Tab stop once in
// each group of option buttons, on its selected button; the nested group of first decimal
// addresses is a group of its own, passed over while greyed.
TEST_F(OptionsDialogTest, TabAndShiftTabStopOnTheSelectedButtonOfEachGroup) {
    struct Case {
        const char* name;
        std::int16_t showAddressAs;
        std::int16_t showValuesAs;
        std::string start;
        std::vector<std::string> tabStops;
        std::vector<std::string> shiftTabStops;
    };
    // With hexadecimal addresses the nested group is greyed, so Tab passes from the address button
    // straight to the values group.
    const Case cases[] = {
        {"decimal from 1",
         ShowAddressAs::kDecimalFrom1,
         ShowValuesAs::kHexadecimal,
         "optAddressDecimal",
         {"optFirstlyDecimal1", "optValueHex", "cmdOK", "cmdCancel", "optAddressDecimal"},
         {"cmdCancel", "cmdOK", "optValueHex", "optFirstlyDecimal1", "optAddressDecimal"}},
        {"decimal from 0",
         ShowAddressAs::kDecimalFrom0,
         ShowValuesAs::kDecimal,
         "optAddressDecimal",
         {"optFirstlyDecimal0", "optValueDecimal", "cmdOK", "cmdCancel", "optAddressDecimal"},
         {"cmdCancel", "cmdOK", "optValueDecimal", "optFirstlyDecimal0", "optAddressDecimal"}},
        {"hexadecimal",
         ShowAddressAs::kHexadecimal,
         ShowValuesAs::kDecimal,
         "optAddressHex",
         {"optValueDecimal", "cmdOK", "cmdCancel", "optAddressHex"},
         {"cmdCancel", "cmdOK", "optValueDecimal", "optAddressHex"}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        state.showAddressAs = expected.showAddressAs;
        state.showValuesAs = expected.showValuesAs;
        runModal(*openOptions(), [&expected](QDialog& shown) {
            activate(shown);
            ASSERT_EQ(focused(), expected.start);
            // Each Tab must land on the next stop, and the last one goes round to the first.
            for (const std::string& stop : expected.tabStops) {
                press(Qt::Key_Tab);
                EXPECT_EQ(focused(), stop) << "Tab";
            }
            for (const std::string& stop : expected.shiftTabStops) {
                pressShiftTab();
                EXPECT_EQ(focused(), stop) << "Shift+Tab";
            }
            click(shown, "cmdCancel");
        });
    }
}

// The arrow keys select the next or previous button of the frame in tab order, the nested first
// decimal addresses included while they are not greyed, and go round at the frame's ends.
TEST_F(OptionsDialogTest, ArrowKeysChooseThroughTheFrameAndItsNestedGroup) {
    struct Step {
        Qt::Key key;
        const char* focus;
        std::vector<std::string> selected;
    };
    // Down from the decimal address button enters the nested group. The nested choice stays
    // selected when hexadecimal is chosen, and Up from hexadecimal skips the group because it is
    // greyed.
    const Step steps[] = {
        {Qt::Key_Down,
         "optFirstlyDecimal0",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        {Qt::Key_Down,
         "optFirstlyDecimal1",
         {"optAddressDecimal", "optFirstlyDecimal1", "optValueHex"}},
        {Qt::Key_Down, "optAddressHex", {"optFirstlyDecimal1", "optAddressHex", "optValueHex"}},
        // Round to the first button.
        {Qt::Key_Down,
         "optAddressDecimal",
         {"optAddressDecimal", "optFirstlyDecimal1", "optValueHex"}},
        {Qt::Key_Up, "optAddressHex", {"optFirstlyDecimal1", "optAddressHex", "optValueHex"}},
        // Past the greyed first decimal addresses.
        {Qt::Key_Up,
         "optAddressDecimal",
         {"optAddressDecimal", "optFirstlyDecimal1", "optValueHex"}},
        {Qt::Key_Left, "optAddressHex", {"optFirstlyDecimal1", "optAddressHex", "optValueHex"}},
        {Qt::Key_Right,
         "optAddressDecimal",
         {"optAddressDecimal", "optFirstlyDecimal1", "optValueHex"}},
        {Qt::Key_Right,
         "optFirstlyDecimal0",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        {Qt::Key_Up,
         "optAddressDecimal",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        // The arrows moved the nested group's tab stop.
        {Qt::Key_Tab,
         "optFirstlyDecimal0",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        {Qt::Key_Tab, "optValueHex", {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        {Qt::Key_Down,
         "optValueDecimal",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueDecimal"}},
        {Qt::Key_Left, "optValueHex", {"optAddressDecimal", "optFirstlyDecimal0", "optValueHex"}},
        {Qt::Key_Up,
         "optValueDecimal",
         {"optAddressDecimal", "optFirstlyDecimal0", "optValueDecimal"}},
    };
    state.showAddressAs = ShowAddressAs::kDecimalFrom1;
    state.showValuesAs = ShowValuesAs::kHexadecimal;
    runModal(*openOptions(), [&steps](QDialog& shown) {
        activate(shown);
        ASSERT_EQ(focused(), "optAddressDecimal");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.focus);
            press(step.key);
            EXPECT_EQ(focused(), step.focus);
            EXPECT_EQ(selected(shown), step.selected);
        }
        // Return presses OK with the selections the arrows left behind: decimal from 0 and decimal
        // values.
        press(Qt::Key_Return);
    });
    EXPECT_EQ(stored(SettingName::kShowAddressAs), ShowAddressAs::kDecimalFrom0);
    EXPECT_EQ(stored(SettingName::kShowValuesAs), ShowValuesAs::kDecimal);
}

TEST_F(OptionsDialogTest, ClosingDestroysTheDialogAndTheNextOneOpensWhereItWasLeft) {
    // The QPointer turns null once the dialog is destroyed.
    QPointer<OptionsDialog> first = openOptions();
    runModal(*first, [](QDialog& shown) {
        shown.move(123, 45);
        click(shown, "cmdCancel");
    });
    EXPECT_TRUE(first.isNull());
    // A new settings store and state over the same hive, so the place can come only from what
    // Cancel stored.
    restart();
    OptionsDialog* second = openOptions();
    EXPECT_EQ(second->pos(), QPoint(123, 45));
    // 123 x 15 = 1845 and 45 x 15 = 675 twips.
    EXPECT_EQ(state.optionsWindowX, 123 * 15);
    EXPECT_EQ(state.optionsWindowY, 45 * 15);
    delete second;
}

TEST_F(OptionsDialogTest, APlaceBeyondSixteenBitsIsNotStored) {
    // A stored X, to show that it is kept when the new place cannot be stored.
    store(SettingName::kOptionsWindowX, 300);
    runModal(*openOptions(), [](QDialog& shown) {
        // At 15 twips to a pixel, X 3000 is 45000 twips, more than a 16-bit signed number's 32767,
        // so the stored 300 stays. Y 10 is 150 twips and is stored.
        shown.move(3000, 10);
        click(shown, "cmdCancel");
    });
    EXPECT_EQ(stored(SettingName::kOptionsWindowX), 300);
    EXPECT_EQ(stored(SettingName::kOptionsWindowY), 150);
}

TEST_F(OptionsDialogTest, ControlsHaveTheirCaptionsPlacesAndGroups) {
    struct Case {
        const char* name;
        const char* caption;
        QRect geometry;
        const char* frame;
    };
    // Geometries are in pixels within each control's parent frame, so the nested buttons' x of 12
    // is measured from frmDecimalAddress.
    const Case cases[] = {
        {"frmAddress", "Address:", {0, 0, 223, 133}, "frmOptions"},
        {"optAddressDecimal", "Show address in decimal", {6, 18, 199, 19}, "frmAddress"},
        {"frmDecimalAddress", "Decimal address:", {24, 42, 193, 61}, "frmAddress"},
        {"optFirstlyDecimal0",
         "Firstly decimal address = 0",
         {12, 18, 175, 19},
         "frmDecimalAddress"},
        {"optFirstlyDecimal1",
         "Firstly decimal address = 1",
         {12, 36, 175, 19},
         "frmDecimalAddress"},
        {"optAddressHex", "Show address in hexdecimal", {6, 108, 199, 19}, "frmAddress"},
        {"frmValue", "Values:", {0, 138, 223, 67}, "frmOptions"},
        {"optValueDecimal", "Show values in decimal", {6, 18, 199, 19}, "frmValue"},
        {"optValueHex", "Show values in hexdecimal", {6, 42, 199, 19}, "frmValue"},
        {"cmdOK", "&OK", {228, 72, 79, 61}, "frmOptions"},
        {"cmdCancel", "&Cancel", {228, 144, 79, 61}, "frmOptions"},
    };
    OptionsDialog* dialog = openOptions();
    EXPECT_EQ(dialog->windowTitle(), "Trovelight Options");
    // 312 x 208 pixels, and fixed.
    EXPECT_EQ(dialog->size(), QSize(312, 208));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowIcon().isNull());
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const QWidget* widget = control(*dialog, expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), expected.geometry);
        EXPECT_EQ(widget->parentWidget()->objectName(), expected.frame);
        // Every control uses a bold 8.25-point font.
        EXPECT_TRUE(widget->font().bold());
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), 8.25);
        const auto* frame = qobject_cast<const QGroupBox*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // Group boxes are compared by title and buttons by text; each case's control is one or the
        // other.
        EXPECT_EQ(frame != nullptr ? frame->title() : button->text(), expected.caption);
        // A caption cut short would hide what the choice is.
        if (const auto* option = qobject_cast<const QRadioButton*>(widget)) {
            EXPECT_LE(option->sizeHint().width(), option->width());
        }
    }
    delete dialog;
}

}  // namespace
}  // namespace trovelight::testing
