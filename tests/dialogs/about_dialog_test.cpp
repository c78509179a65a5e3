// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "dialogs/about_dialog.h"
#include "dialogs/dialog_fixture.h"

namespace trovelight::testing {
namespace {

class AboutDialogTest : public DialogTest {
protected:
    AboutDialog* openAbout(const ScreenTwips& screen = kScreen) {
        return new AboutDialog(&owner, state, *settings, ui, screen);
    }
};

TEST_F(AboutDialogTest, FirstOpeningIsCentredWithTheHalfTwipRoundedToEven) {
    // 15358 / 2 - 3765 / 2 is 5796.5, which goes to the even 5796.
    AboutDialog* dialog = openAbout({15358, 11520, 15, 15, {}});
    // The Y place is the screen's half height, 5760, less 885. In pixels at 15 twips each, 5796/15
    // = 386.4 gives 386 and 4875/15 gives 325.
    EXPECT_EQ(state.aboutWindowX, 5796);
    EXPECT_EQ(state.aboutWindowY, 5760 - 885);
    EXPECT_EQ(dialog->pos(), QPoint(386, 325));
    // Constructing the dialog only places it; the dialog is not shown.
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

TEST_F(AboutDialogTest, TheOuterSizeCountsTheFrameTheDesktopGivesTheOwner) {
    // The owner is shown so that the desktop gives it a frame, whose size the dialog adds to its
    // own client size.
    owner.show();
    const QSize frame = owner.frameGeometry().size() - owner.size();
    AboutDialog* dialog = openAbout({15360, 11520, 12, 18, {}});
    // The 251×118 client plus the frame, times 12 twips per pixel across and 18 down.
    EXPECT_EQ(dialog->outerSizeTwips(),
              QSizeF((251 + frame.width()) * 12.0, (118 + frame.height()) * 18.0));
    delete dialog;
}

TEST_F(AboutDialogTest, EveryWayOfClosingStoresThePlaceAndTheNextOneOpensThere) {
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> closings = {
        {"OK", [](QDialog& shown) { QTest::mouseClick(control(shown, "cmdOK"), Qt::LeftButton); }},
        {"Enter", [](QDialog& shown) { QTest::keyClick(control(shown, "cmdOK"), Qt::Key_Return); }},
        {"Esc", [](QDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); }},
        {"close box", [](QDialog& shown) { shown.close(); }},
    };
    // Each closing moves the dialog 10 pixels further right (20, 30, 40, 50), so each stored place
    // differs from the one before.
    int left = 10;
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        left += 10;
        QPointer<AboutDialog> dialog = openAbout();
        runModal(*dialog, [&close, left](QDialog& shown) {
            shown.move(left, 20);
            close(shown);
        });
        // The QPointer turning null shows that the dialog deletes itself on every way of closing.
        EXPECT_TRUE(dialog.isNull());
        // Places are stored in twips, 15 per pixel for the default screen.
        EXPECT_EQ(stored(SettingName::kAboutWindowX), left * 15);
        EXPECT_EQ(stored(SettingName::kAboutWindowY), 20 * 15);
        // `restart` makes the next dialog read its place back from the stored settings, as a new
        // run of the program would.
        restart();
        AboutDialog* next = openAbout();
        EXPECT_EQ(next->pos(), QPoint(left, 20));
        delete next;
    }
}

TEST_F(AboutDialogTest, TheLinkOpensTheHomePageEachTimeAndTheDialogStays) {
    runModal(*openAbout(), [this](QDialog& shown) {
        auto* link = control<QLabel>(shown, "lblWeb");
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_THAT(ui.openedUrls(),
                    ::testing::ElementsAre("https://trovelight.org", "https://trovelight.org"));
        EXPECT_EQ(link->text(), "https://trovelight.org");
        QTest::mouseClick(control(shown, "cmdOK"), Qt::LeftButton);
    });
}

TEST_F(AboutDialogTest, ControlsHaveTheirTextsPlacesAndColours) {
    struct Case {
        const char* name;
        QRect geometry;
        double pointSize;
        bool bold;
    };
    const Case cases[] = {
        {"picIcon", {16, 18, 58, 58}, 8.25, false},
        {"lblTitle", {82, 18, 259, 20}, 9, true},
        {"lblVersion", {84, 36, 259, 15}, 9, true},
        {"lblWeb", {84, 60, 169, 19}, 9, true},
        {"Line1", {6, 79, 242, 3}, 8.25, false},
        {"lblDisclaimer", {17, 91, 258, 25}, 8.25, false},
        {"cmdOK", {163, 91, 84, 23}, 8.25, false},
    };
    AboutDialog* dialog = openAbout();
    EXPECT_EQ(dialog->windowTitle(), "About Trovelight");
    EXPECT_EQ(dialog->size(), QSize(251, 118));
    // A minimum size equal to the maximum means the dialog cannot be resized.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        const QWidget* widget = control(*dialog, expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), expected.geometry);
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), expected.pointSize);
        EXPECT_EQ(widget->font().bold(), expected.bold);
    }
    EXPECT_EQ(control<QLabel>(*dialog, "lblTitle")->text(), "Trovelight");
    EXPECT_EQ(control<QLabel>(*dialog, "lblVersion")->text(), "Version 1.0");
    EXPECT_EQ(control(*dialog, "lblWeb")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(control<QLabel>(*dialog, "picIcon")->pixmap().isNull());
    EXPECT_TRUE(control<QPushButton>(*dialog, "cmdOK")->isDefault());
    // The credit ends before the OK button that lies over the rest of its label.
    const auto* credit = control<QLabel>(*dialog, "lblDisclaimer");
    EXPECT_THAT(credit->text().toStdString(), ::testing::HasSubstr("The Trovelight developers"));
    // The width of the credit's text, measured in its own font, must end at or before the OK
    // button's left edge.
    EXPECT_LE(credit->x() + credit->fontMetrics().horizontalAdvance(credit->text()),
              control(*dialog, "cmdOK")->x());
    delete dialog;
}

}  // namespace
}  // namespace trovelight::testing
