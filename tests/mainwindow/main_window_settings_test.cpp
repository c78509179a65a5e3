// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/main_window_fixture.h"

namespace trovelight::testing {
namespace {

// The values that start-up reads, all numbers.
constexpr std::array<std::string_view, 12> kNumberSettings{
    SettingName::kDataSize,       SettingName::kComparisonType, SettingName::kCompareTo,
    SettingName::kDataType,       SettingName::kShowAddressAs,  SettingName::kShowValuesAs,
    SettingName::kMainWindowX,    SettingName::kMainWindowY,    SettingName::kOptionsWindowX,
    SettingName::kOptionsWindowY, SettingName::kAboutWindowX,   SettingName::kAboutWindowY,
};

// Each search setting's group of buttons, in the order of their codes from the lowest, and the
// button that the design selects.
struct Group {
    std::string_view setting;
    std::int16_t SearchState::*field;
    std::int16_t firstCode;
    std::vector<const char*> buttons;
    std::size_t designed;
};
const std::array<Group, 4> kGroups{{
    {SettingName::kDataSize,
     &SearchState::dataSize,
     1,
     {"opt1Byte", "opt2Bytes", "opt3Bytes", "opt4Bytes"},
     0},
    {SettingName::kComparisonType,
     &SearchState::comparisonType,
     0,
     {"optLessThan", "optGreaterThan", "optLessOrEqual", "optGreaterOrEqual", "optEqual",
      "optNotEqual"},
     4},
    {SettingName::kCompareTo,
     &SearchState::compareTo,
     0,
     {"optPreviousValue", "optEnteredValue"},
     1},
    {SettingName::kDataType, &SearchState::dataType, 0, {"optUnsigned", "optSigned"}, 0},
}};

// The window's start-up and shut-down over a hive of its own, each start as a new run of the
// program: a new search state over the same hive.
class MainWindowSettingsTest : public MainWindowTest {
protected:
    std::optional<std::string> storedPath() {
        std::string path;
        if (settings.ReadRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath, "S", "",
                                       path) != 0) {
            return std::nullopt;
        }
        return path;
    }
    // The names of the group's buttons that are selected.
    std::vector<std::string> selected(const Group& group) const {
        std::vector<std::string> names;
        for (const char* name : group.buttons) {
            if (control<QAbstractButton>(name)->isChecked()) {
                names.emplace_back(name);
            }
        }
        return names;
    }
    bool valueBoxShown() const {
        const bool shown = control("txtValue")->isVisible();
        EXPECT_NE(shown, control("shpValue")->isVisible());
        return shown;
    }
    void restart() {
        state = SearchState();
        openWindow();
    }
    // The dialog that start-up made; a test fails when it is missing or shown.
    const QDialog* hiddenDialog(const char* name) const {
        const auto* dialog = control<QDialog>(name);
        EXPECT_TRUE(dialog == nullptr || !dialog->isVisible()) << name;
        return dialog;
    }
};

TEST_F(MainWindowSettingsTest, FirstStartGivesTheDefaultsAndLeavesTheWindowWhereItWasMade) {
    EXPECT_EQ(state.dataSize, DataSize::kOneByte);
    EXPECT_EQ(state.comparisonType, ComparisonType::kEqual);
    EXPECT_EQ(state.compareTo, CompareTo::kPreviousValue);
    EXPECT_EQ(state.dataType, DataType::kUnsigned);
    EXPECT_EQ(state.showAddressAs, 1);
    EXPECT_EQ(state.showValuesAs, 1);
    for (const Group& group : kGroups) {
        EXPECT_THAT(selected(group), ::testing::SizeIs(1)) << group.setting;
    }
    EXPECT_TRUE(control<QAbstractButton>("opt1Byte")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("optEqual")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("optPreviousValue")->isChecked());
    EXPECT_TRUE(control<QAbstractButton>("optUnsigned")->isChecked());
    EXPECT_FALSE(valueBoxShown());

    // The designed place of the window, 2475 and 2115 twips.
    EXPECT_EQ(state.mainWindowX, 2475);
    EXPECT_EQ(state.mainWindowY, 2115);
    EXPECT_EQ(window().pos(), QPoint(165, 141));
    // Reading creates nothing: only the program's folder is stored.
    for (std::string_view name : kNumberSettings) {
        EXPECT_EQ(stored(name), std::nullopt) << name;
    }
    EXPECT_EQ(storedPath(), QCoreApplication::applicationDirPath().toStdString());
    EXPECT_THAT(ui.shown(), ::testing::IsEmpty());
}

// Halves of the screen and of each dialog's outer size in single precision, the difference
// rounded to the even neighbour on a tie. The dialogs, hidden, stand at those places.
TEST_F(MainWindowSettingsTest, DialogsAreCentredOnTheScreenUntilTheyHaveAPlace) {
    struct Case {
        const char* name;
        ScreenGeometry screen;
        std::int16_t optionsX, optionsY, aboutX, aboutY;
        QPoint optionsAt, aboutAt;
    };
    // The dialogs are 312 x 208 and 251 x 118 pixels.
    const Case cases[] = {
        // 7680 - 2340, 5760 - 1560, 7680 - 1882.5, 5760 - 885.
        {"1024 x 768", {1024, 768, 96, 96}, 5340, 4200, 5798, 4875, {356, 280}, {387, 325}},
        // 7672.5 - 2340, 5752.5 - 1560, 7672.5 - 1882.5, 5752.5 - 885.
        {"1023 x 767", {1023, 767, 96, 96}, 5332, 4192, 5790, 4868, {355, 279}, {386, 325}},
        // 12 twips to the pixel: 7680 - 1872, 4800 - 1248, 7680 - 1506, 4800 - 708.
        {"1280 x 800 at 120 dpi",
         {1280, 800, 120, 120},
         5808,
         3552,
         6174,
         4092,
         {484, 296},
         {515, 341}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        screen.geometry = expected.screen;
        restart();
        EXPECT_EQ(state.optionsWindowX, expected.optionsX);
        EXPECT_EQ(state.optionsWindowY, expected.optionsY);
        EXPECT_EQ(state.aboutWindowX, expected.aboutX);
        EXPECT_EQ(state.aboutWindowY, expected.aboutY);
        const QDialog* options = hiddenDialog("frmOptions");
        const QDialog* about = hiddenDialog("frmAbout");
        ASSERT_NE(options, nullptr);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(options->pos(), expected.optionsAt);
        EXPECT_EQ(about->pos(), expected.aboutAt);
    }

    store(SettingName::kOptionsWindowX, 1000);
    store(SettingName::kAboutWindowY, -120);
    restart();
    EXPECT_EQ(state.optionsWindowX, 1000);
    EXPECT_EQ(state.aboutWindowY, -120);
}

// Start-up makes both dialogs and leaves them hidden; each has run its load step, which put it
// at its stored place, or as near as lies on the screen, and, for Options, selected the stored
// codes.
TEST_F(MainWindowSettingsTest, StartUpMakesBothDialogsHiddenAtTheirStoredPlaces) {
    store(SettingName::kOptionsWindowX, 1500);
    store(SettingName::kOptionsWindowY, 900);
    store(SettingName::kAboutWindowX, -150);
    store(SettingName::kAboutWindowY, 3000);
    store(SettingName::kShowAddressAs, ShowAddressAs::kHexadecimal);
    restart();
    const QDialog* options = hiddenDialog("frmOptions");
    const QDialog* about = hiddenDialog("frmAbout");
    ASSERT_NE(options, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(options->pos(), QPoint(100, 60));
    // Stored 10 pixels left of the screen.
    EXPECT_EQ(about->pos(), QPoint(0, 200));
    EXPECT_TRUE(options->findChild<QAbstractButton*>(QStringLiteral("optAddressHex"))->isChecked());
    EXPECT_EQ(state.optionsWindowX, 1500);
    EXPECT_EQ(state.aboutWindowY, 3000);
}

TEST_F(MainWindowSettingsTest, SettingsChosenWithTheButtonsAreRestoredAtTheNextStart) {
    pickSavegame(writeSavegame(countingBytes(16)));
    for (const char* name : {"opt3Bytes", "optLessOrEqual", "optEnteredValue", "optSigned"}) {
        click(name);
    }
    // As the Options dialog leaves them.
    state.showAddressAs = ShowAddressAs::kHexadecimal;
    state.showValuesAs = ShowValuesAs::kDecimal;
    // The program ends once everything is stored.
    std::vector<std::optional<std::int16_t>> storedAtTheEnd;
    QObject::connect(&window(), &MainWindow::programEnds, [this, &storedAtTheEnd] {
        storedAtTheEnd.push_back(stored(SettingName::kMainWindowY));
    });
    closeWindow();
    EXPECT_THAT(storedAtTheEnd, ::testing::ElementsAre(2115));

    EXPECT_EQ(stored(SettingName::kDataSize), 3);
    EXPECT_EQ(stored(SettingName::kComparisonType), 2);
    EXPECT_EQ(stored(SettingName::kCompareTo), 1);
    EXPECT_EQ(stored(SettingName::kDataType), 1);
    EXPECT_EQ(stored(SettingName::kShowAddressAs), 2);
    EXPECT_EQ(stored(SettingName::kShowValuesAs), 0);
    // The dialogs store their own places when they close, never the main window.
    for (std::string_view name : {SettingName::kOptionsWindowX, SettingName::kOptionsWindowY,
                                  SettingName::kAboutWindowX, SettingName::kAboutWindowY}) {
        EXPECT_EQ(stored(name), std::nullopt) << name;
    }

    restart();
    EXPECT_EQ(state.dataSize, 3);
    EXPECT_EQ(state.comparisonType, 2);
    EXPECT_EQ(state.compareTo, 1);
    EXPECT_EQ(state.dataType, 1);
    EXPECT_EQ(state.showAddressAs, 2);
    EXPECT_EQ(state.showValuesAs, 0);
    EXPECT_THAT(selected(kGroups[0]), ::testing::ElementsAre("opt3Bytes"));
    EXPECT_THAT(selected(kGroups[1]), ::testing::ElementsAre("optLessOrEqual"));
    EXPECT_THAT(selected(kGroups[2]), ::testing::ElementsAre("optEnteredValue"));
    EXPECT_THAT(selected(kGroups[3]), ::testing::ElementsAre("optSigned"));
    EXPECT_TRUE(valueBoxShown());
    // Until a savegame is chosen, only the value box is enabled, by Entered value.
    EXPECT_TRUE(enabled("txtValue"));
    EXPECT_FALSE(enabled("opt3Bytes"));
    EXPECT_FALSE(enabled("cmdSearch"));
}

// Every stored code selects its button; a code outside its group stays as read and selects
// nothing, which leaves the designed selection.
TEST_F(MainWindowSettingsTest, StoredCodesSelectTheirButtons) {
    for (const Group& group : kGroups) {
        const auto count = static_cast<int>(group.buttons.size());
        for (int code = group.firstCode - 1; code <= group.firstCode + count; ++code) {
            SCOPED_TRACE(std::string(group.setting) + " " + std::to_string(code));
            store(group.setting, static_cast<std::int16_t>(code));
            restart();
            EXPECT_EQ(state.*group.field, code);
            const bool known = code >= group.firstCode && code < group.firstCode + count;
            const std::size_t button =
                known ? static_cast<std::size_t>(code - group.firstCode) : group.designed;
            EXPECT_THAT(selected(group), ::testing::ElementsAre(group.buttons[button]));
        }
    }
}

// The compare-to click actions run at start-up, even for Entered value, which the design already
// selects; with neither, the box stays as laid out, shown and disabled.
TEST_F(MainWindowSettingsTest, StoredCompareToShowsOrHidesTheValueBox) {
    struct Case {
        std::int16_t code;
        bool shown;
        bool enabled;
    };
    for (const Case expected : {Case{0, false, false}, Case{1, true, true}, Case{7, true, false}}) {
        SCOPED_TRACE(expected.code);
        store(SettingName::kCompareTo, expected.code);
        restart();
        EXPECT_EQ(valueBoxShown(), expected.shown);
        EXPECT_EQ(enabled("txtValue"), expected.enabled);
    }
}

TEST_F(MainWindowSettingsTest, WindowPlaceIsStoredInTwipsAndRestored) {
    struct Case {
        const char* name;
        double dotsPerInch;
        QPoint place;
        std::int16_t storedX, storedY;
        // Where the next start puts the window: the stored place, kept on the screen.
        QPoint restored;
    };
    const Case cases[] = {
        {"96 dpi", 96, {300, 200}, 4500, 3000, {300, 200}},
        {"120 dpi", 120, {300, 200}, 3600, 2400, {300, 200}},
        {"left of and above the screen", 96, {-40, -8}, -600, -120, {0, 0}},
        // Beyond 32767 twips nothing is written: the earlier place stays.
        {"far right", 96, {2200, 10}, -600, 150, {0, 10}},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        screen.geometry.dotsPerInchX = expected.dotsPerInch;
        screen.geometry.dotsPerInchY = expected.dotsPerInch;
        restart();
        window().move(expected.place);
        closeWindow();
        EXPECT_EQ(stored(SettingName::kMainWindowX), expected.storedX);
        EXPECT_EQ(stored(SettingName::kMainWindowY), expected.storedY);

        restart();
        EXPECT_EQ(state.mainWindowX, expected.storedX);
        EXPECT_EQ(state.mainWindowY, expected.storedY);
        EXPECT_EQ(window().pos(), expected.restored);
    }
}

// One edge of a window's outer rectangle across or down: where it starts, or the first column or
// line past its end.
struct Edge {
    bool end;
    int at;
};
constexpr Edge startsAt(int at) {
    return {false, at};
}
constexpr Edge endsAt(int at) {
    return {true, at};
}

void expectEdges(const QRect& outer, Edge across, Edge down) {
    EXPECT_EQ(across.end ? outer.right() + 1 : outer.left(), across.at) << "across";
    EXPECT_EQ(down.end ? outer.bottom() + 1 : outer.top(), down.at) << "down";
}

// Start-up moves a window that would not lie wholly on a screen, frame included, onto the screen
// that holds most of it, and keeps a place that fits exactly. Nothing is stored until the window
// closes, where it then stands.
TEST_F(MainWindowSettingsTest, StartUpBringsTheWindowWhollyOntoTheScreen) {
    struct Case {
        const char* name;
        ScreenGeometry screen;
        // The screens' areas; none for the whole of `screen`.
        std::vector<PixelRect> areas;
        std::optional<QPoint> storedTwips;
        // The area the window's outer rectangle lies in, and two of its edges.
        QRect area;
        Edge across, down;
    };
    const ScreenGeometry small{800, 600, 96, 96};
    const ScreenGeometry usual{1024, 768, 96, 96};
    const std::vector<PixelRect> twoScreens{{0, 0, 1024, 768}, {1024, 0, 800, 600}};
    // A first run stores nothing, so those come before the cases that store a place.
    const Case cases[] = {
        {"first run on 800 x 600",
         small,
         {},
         std::nullopt,
         {0, 0, 800, 600},
         startsAt(165),
         endsAt(600)},
        {"first run on 1024 x 768",
         usual,
         {},
         std::nullopt,
         {0, 0, 1024, 768},
         startsAt(165),
         startsAt(141)},
        {"a place that fits",
         small,
         {},
         QPoint(1500, 900),
         {0, 0, 800, 600},
         startsAt(100),
         startsAt(60)},
        {"30000 twips across",
         usual,
         {},
         QPoint(30000, 2115),
         {0, 0, 1024, 768},
         endsAt(1024),
         startsAt(141)},
        {"30000 twips across and down",
         usual,
         {},
         QPoint(30000, 30000),
         {0, 0, 1024, 768},
         endsAt(1024),
         endsAt(768)},
        {"left of and above",
         usual,
         {},
         QPoint(-600, -120),
         {0, 0, 1024, 768},
         startsAt(0),
         startsAt(0)},
        {"under a panel",
         usual,
         {{0, 40, 1024, 728}},
         QPoint(1500, 0),
         {0, 40, 1024, 728},
         startsAt(100),
         startsAt(40)},
        {"below the second screen's edge",
         usual,
         twoScreens,
         QPoint(16500, 4500),
         {1024, 0, 800, 600},
         startsAt(1100),
         endsAt(600)},
        {"beyond the second screen",
         usual,
         twoScreens,
         QPoint(30000, 1500),
         {1024, 0, 800, 600},
         endsAt(1824),
         startsAt(100)},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        screen.geometry = expected.screen;
        screen.areas = expected.areas;
        if (expected.storedTwips) {
            store(SettingName::kMainWindowX, static_cast<std::int16_t>(expected.storedTwips->x()));
            store(SettingName::kMainWindowY, static_cast<std::int16_t>(expected.storedTwips->y()));
        }
        restart();
        const QRect outer = window().frameGeometry();
        EXPECT_TRUE(expected.area.contains(outer)) << outer.x() << "," << outer.y();
        expectEdges(outer, expected.across, expected.down);
        if (expected.storedTwips) {
            EXPECT_EQ(stored(SettingName::kMainWindowX), expected.storedTwips->x());
            EXPECT_EQ(stored(SettingName::kMainWindowY), expected.storedTwips->y());
        }
    }

    const QPoint movedTo = window().pos();
    closeWindow();
    EXPECT_EQ(stored(SettingName::kMainWindowX), movedTo.x() * 15);
    EXPECT_EQ(stored(SettingName::kMainWindowY), 1500);
}

// The dialogs, hidden since start-up, stand wholly on the screen when they are shown.
TEST_F(MainWindowSettingsTest, DialogsStoredOffTheScreenOpenOnIt) {
    struct Case {
        const char* name;
        const char* dialog;
        std::string_view settingX, settingY;
        std::int16_t storedX, storedY;
        Edge across, down;
    };
    const Case cases[] = {
        {"Options far right and down", "frmOptions", SettingName::kOptionsWindowX,
         SettingName::kOptionsWindowY, 30000, 30000, endsAt(1024), endsAt(768)},
        {"About left of and above", "frmAbout", SettingName::kAboutWindowX,
         SettingName::kAboutWindowY, -150, -300, startsAt(0), startsAt(0)},
        {"Options where it fits", "frmOptions", SettingName::kOptionsWindowX,
         SettingName::kOptionsWindowY, 1500, 900, startsAt(100), startsAt(60)},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        store(expected.settingX, expected.storedX);
        store(expected.settingY, expected.storedY);
        restart();
        auto* dialog = control<QDialog>(expected.dialog);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        const QRect outer = dialog->frameGeometry();
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(outer)) << outer.x() << "," << outer.y();
        expectEdges(outer, expected.across, expected.down);
        dialog->hide();
    }
}

// At the first start no window has a frame yet when the dialogs are made. Each is centred again
// as it is first shown, on its size with the frame the desktop gives it.
TEST_F(MainWindowSettingsTest, DialogsAreCentredFrameIncludedWhenFirstShown) {
    const ScreenGeometry screens[] = {
        {1024, 768, 96, 96}, {800, 600, 96, 96}, {1280, 800, 120, 120}};
    for (const ScreenGeometry& shownOn : screens) {
        SCOPED_TRACE(std::to_string(shownOn.width) + " x " + std::to_string(shownOn.height));
        screen.geometry = shownOn;
        restart();
        for (const char* name : {"frmOptions", "frmAbout"}) {
            SCOPED_TRACE(name);
            auto* dialog = control<QDialog>(name);
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            const QRect outer = dialog->frameGeometry();
            ASSERT_NE(outer.size(), dialog->size()) << "the desktop gave no frame";
            const int right = shownOn.width - outer.right() - 1;
            const int bottom = shownOn.height - outer.bottom() - 1;
            EXPECT_LE(std::abs(outer.left() - right), 1) << outer.left() << " and " << right;
            EXPECT_LE(std::abs(outer.top() - bottom), 1) << outer.top() << " and " << bottom;
            dialog->hide();
        }
    }
}

TEST_F(MainWindowSettingsTest, ProgramFolderIsStoredAtEveryStart) {
    ASSERT_EQ(settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath, "S",
                                          "/opt/elsewhere"),
              0);
    restart();
    EXPECT_EQ(storedPath(), QCoreApplication::applicationDirPath().toStdString());
}

// Only the height counts: 600 lines pass however narrow the screen.
TEST_F(MainWindowSettingsTest, ScreenBelowSixHundredLinesEndsTheProgramAfterAMessage) {
    struct Case {
        const char* name;
        ScreenGeometry screen;
        bool starts;
    };
    const Case cases[] = {
        {"800 x 600", {800, 600, 96, 96}, true},
        {"640 x 600", {640, 600, 96, 96}, true},
        {"1024 x 576", {1024, 576, 96, 96}, false},
        {"640 x 480", {640, 480, 96, 96}, false},
        {"1024 x 599 at 120 dpi", {1024, 599, 120, 120}, false},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const HiveFolder freshHive;
        Registry freshRegistry(freshHive.hivePath());
        modRegistry freshSettings(freshRegistry);
        ASSERT_EQ(freshSettings.WriteRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath,
                                                   "S", "/opt/elsewhere"),
                  0);
        const std::string hiveBefore = freshHive.hiveText();
        screen.geometry = expected.screen;
        ui.forgetShown();
        state = SearchState();
        MainWindow frmMain(session, freshSettings, screen, ui);

        EXPECT_EQ(frmMain.Form_Load(), expected.starts);
        if (expected.starts) {
            EXPECT_THAT(ui.shown(), ::testing::IsEmpty());
            continue;
        }
        ASSERT_EQ(ui.shown().size(), 1U);
        const MessageRequest& message = ui.shown()[0].request;
        EXPECT_EQ(message.text,
                  "Please, set your display configuration to\r\na resolution more big than "
                  "640X480!");
        EXPECT_EQ(message.icon, MessageIcon::Critical);
        EXPECT_EQ(message.buttons, MessageButtons::Ok);
        EXPECT_EQ(message.title, "Trovelight");
        EXPECT_FALSE(frmMain.isVisible());
        // The program's folder is written before the check, and nothing else at all.
        std::string path;
        ASSERT_EQ(freshSettings.ReadRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath,
                                                  "S", "", path),
                  0);
        EXPECT_EQ(path, QCoreApplication::applicationDirPath().toStdString());
        std::string expectedHive = hiveBefore;
        expectedHive.replace(expectedHive.find("/opt/elsewhere"), 14, path);
        EXPECT_EQ(freshHive.hiveText(), expectedHive);
    }
}

}  // namespace
}  // namespace trovelight::testing
