// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <string>
#include <vector>

#include "dialogs/help_window.h"
#include "support/temporary_folder.h"

namespace trovelight::testing {
namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest() { owner.show(); }

    HelpWindow* helpWindow() const {
        return owner.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QTextBrowser* browser() const { return helpWindow()->findChild<QTextBrowser*>(); }

    QWidget owner;
};

TEST_F(HelpWindowTest, OpensTheHelpFileAtItsDefaultTopicWithItsPictures) {
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_TRUE(helpWindow()->isVisible());
    EXPECT_EQ(helpWindow()->windowTitle(), "Trovelight Help");
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
    EXPECT_THAT(browser()->toPlainText().toStdString(), ::testing::HasSubstr("How to search"));
    const QVariant picture = browser()->document()->resource(
        QTextDocument::ImageResource, helpUrl(QStringLiteral("/trovelight.svg")));
    EXPECT_FALSE(picture.value<QImage>().isNull());
}

TEST_F(HelpWindowTest, FollowsLinksInsideTheFileAndBack) {
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    ASSERT_NE(helpWindow(), nullptr);
    // The first link of the contents, reached with Tab and followed with Enter.
    QTest::keyClick(browser(), Qt::Key_Tab);
    QTest::keyClick(browser(), Qt::Key_Return);
    EXPECT_EQ(helpWindow()->topic(), "/searching.html");
    EXPECT_THAT(browser()->toPlainText().toStdString(), ::testing::HasSubstr("Read the savegame"));
    QTest::keyClick(browser(), Qt::Key_Tab);
    QTest::keyClick(browser(), Qt::Key_Return);
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
    QTest::mouseClick(helpWindow()->findChild<QWidget*>(QStringLiteral("helpBack")),
                      Qt::LeftButton);
    EXPECT_EQ(helpWindow()->topic(), "/searching.html");
}

TEST_F(HelpWindowTest, HelpAgainShowsTheSameWindowAtTheDefaultTopic) {
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    browser()->setSource(helpUrl(QStringLiteral("/limits.html")));
    const HelpWindow* first = helpWindow();
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    EXPECT_EQ(helpWindow(), first);
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
}

// Help brings a minimised window back as it stood before, and to the front.
TEST_F(HelpWindowTest, HelpAgainRestoresAMinimisedWindowAndRaisesIt) {
    struct Case {
        const char* name;
        Qt::WindowStates before;
        Qt::WindowStates after;
    };
    const Case cases[] = {
        {"normal", Qt::WindowNoState, Qt::WindowNoState},
        {"minimised", Qt::WindowMinimized, Qt::WindowNoState},
        {"maximised", Qt::WindowMaximized, Qt::WindowMaximized},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized,
         Qt::WindowMaximized},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
        ASSERT_NE(helpWindow(), nullptr);
        helpWindow()->setWindowState(expected.before);
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
        EXPECT_EQ(helpWindow()->windowState() & ~Qt::WindowActive, expected.after);
        EXPECT_TRUE(helpWindow()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(helpWindow()));
    }
}

// A copy of the build's help file cut short: its header and its record of the contents page are
// there, but its compressed pages, which fill the end of the file, cannot be read. (The last
// byte alone may belong to a page other than the contents.) The window opens and says what is
// wrong.
TEST_F(HelpWindowTest, AHelpFileWhosePagesCannotBeReadSaysSoInTheWindow) {
    const std::vector<std::uint8_t> bytes = readAll(TROVELIGHT_HELP_FILE);
    struct Case {
        const char* name;
        std::size_t kept;
    };
    const Case cases[] = {
        {"last quarter missing", bytes.size() * 3 / 4},
        {"last half missing", bytes.size() / 2},
    };
    const TemporaryFolder folder;
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const std::string path = folder.write(
            damaged.name, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + damaged.kept));
        QWidget mainWindow;
        mainWindow.show();
        showHelp(&mainWindow, QString::fromStdString(path));
        const auto* window =
            mainWindow.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Trovelight Help");
        EXPECT_EQ(window->topic(), "/index.html");
        EXPECT_EQ(window->findChild<QTextBrowser*>()->toPlainText().toStdString(),
                  "The help page /index.html cannot be read from " + path +
                      ": the file is damaged or incomplete.");
    }
}

TEST_F(HelpWindowTest, AHelpFileThatCannotBeReadShowsNothing) {
    const TemporaryFolder folder;
    const std::string notHelp = folder.write("Help.chm", {'n', 'o', 't', ' ', 'h', 'e', 'l', 'p'});
    for (const std::string& path : {folder.file("missing.chm"), notHelp, folder.path().string()}) {
        SCOPED_TRACE(path);
        showHelp(&owner, QString::fromStdString(path));
        EXPECT_EQ(helpWindow(), nullptr);
    }
}

}  // namespace
}  // namespace trovelight::testing
