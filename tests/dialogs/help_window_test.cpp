// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/help_window.h"
#include "support/temporary_folder.h"

namespace trovelight::testing {
namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    // The owner is shown so that the help window has a visible window to stand over, and one that
    // activation can go back to.
    HelpWindowTest() { owner.show(); }

    // Looks only at direct children of owner. It is null until showHelp has made a window, and
    // after a missing file.
    HelpWindow* helpWindow() const {
        return owner.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Callers must already have a window; the browser is the window's first QTextBrowser.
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
    // The picture is looked up in the browser's document by the same kind of URL the pages use; a
    // non-null image means it was found.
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
    // On the searching page the first link leads back to the contents, and Back then returns to
    // searching.
    QTest::keyClick(browser(), Qt::Key_Tab);
    QTest::keyClick(browser(), Qt::Key_Return);
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
    QTest::mouseClick(helpWindow()->findChild<QWidget*>(QStringLiteral("helpBack")),
                      Qt::LeftButton);
    EXPECT_EQ(helpWindow()->topic(), "/searching.html");
}

TEST_F(HelpWindowTest, HelpAgainShowsTheSameWindowAtTheDefaultTopic) {
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    // Moved to another page, so the check below shows that a second Help goes back to the default
    // topic.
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
    // Qt window states are flags, so minimised from maximised is both at once, and restoring it
    // keeps it maximised.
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
        // The owner is made active first, so the help window has to be raised rather than just
        // found active.
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
        // WindowActive is masked out because it tells activation, not the restored size.
        EXPECT_EQ(helpWindow()->windowState() & ~Qt::WindowActive, expected.after);
        EXPECT_TRUE(helpWindow()->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(helpWindow()));
    }
}

// A help file that cannot be shown is said in the window in place of the page, whether the window
// was open on another file or not, and no page of that file stays behind, nor in Back. Whether a
// damage reaches the file's directory or the contents page itself, the words name the file.
TEST_F(HelpWindowTest, ADamagedHelpFileIsSaidInTheWindowInPlaceOfAnyPage) {
    // Every damaged case is made from the real help file's bytes, cut short, overwritten or
    // garbled in place.
    const std::vector<std::uint8_t> good = readAll(TROVELIGHT_HELP_FILE);
    const std::size_t size = good.size();
    const auto cut = [&good](std::size_t kept) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + kept);
    };
    const auto overwritten = [&good](std::size_t from, std::size_t count) {
        std::vector<std::uint8_t> bytes = good;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, 0xA5);
        return bytes;
    };
    // Garbled rather than blanked, the compressed pages give garbage of their own lengths.
    const auto garbled = [&good](std::size_t from, std::size_t count) {
        std::vector<std::uint8_t> bytes = good;
        for (std::size_t at = from; at < from + count; ++at) {
            bytes[at] ^= 0x5A;
        }
        return bytes;
    };
    const std::string text = "This is not a help file.\n";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // By integer division, the middle cases span from 3/8 to 5/8 of the file and from 9/20 to
    // 11/20, both inside its bounds.
    const Case cases[] = {
        {"empty", {}},
        {"plain text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"its header only", cut(96)},
        {"first tenth", cut(size / 10)},
        {"last half missing", cut(size / 2)},
        {"last quarter missing", cut(size * 3 / 4)},
        {"header overwritten", overwritten(0, 96)},
        {"middle overwritten", overwritten(size * 3 / 8, size / 4)},
        {"middle garbled", garbled(size * 9 / 20, size / 10)},
    };
    const TemporaryFolder folder;
    for (const Case& damaged : cases) {
        // Each case is written to its own file, named after the case.
        const std::string path = folder.write(damaged.name, damaged.bytes);
        // Each file is tried once with no window yet and once with a window already on the good
        // file, whose pages must then go.
        for (const bool windowOpen : {false, true}) {
            SCOPED_TRACE(std::string(damaged.name) + (windowOpen ? ", window open" : ""));
            // A new main window on each pass; its help window is a child and is destroyed with it
            // at the end of the pass, so each pass starts without one.
            QWidget mainWindow;
            mainWindow.show();
            if (windowOpen) {
                showHelp(&mainWindow, QStringLiteral(TROVELIGHT_HELP_FILE));
            }
            showHelp(&mainWindow, QString::fromStdString(path));
            const auto* window =
                mainWindow.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            const auto* shown = window->findChild<QTextBrowser*>();
            // The words name the damaged path, and none of the contents page's text is left.
            EXPECT_THAT(shown->toPlainText().toStdString(),
                        ::testing::AllOf(::testing::HasSubstr(" cannot be read from " + path +
                                                              ": the file is damaged"),
                                         ::testing::Not(::testing::HasSubstr("How to search"))));
            // There is no Back, because the good page shown before is not kept in the history.
            EXPECT_FALSE(shown->isBackwardAvailable());
        }
    }
}

// A folder in the file's place is no help file either; only a missing file brings nothing, and
// leaves a window that is open as it was.
TEST_F(HelpWindowTest, AMissingHelpFileShowsNothing) {
    const TemporaryFolder folder;
    // A missing file makes no window.
    showHelp(&owner, QString::fromStdString(folder.file("missing.chm")));
    EXPECT_EQ(helpWindow(), nullptr);
    // A folder in the file's place opens the window, with the message naming the folder.
    showHelp(&owner, QString::fromStdString(folder.path().string()));
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_THAT(browser()->toPlainText().toStdString(),
                ::testing::HasSubstr(" cannot be read from " + folder.path().string()));
    showHelp(&owner, QStringLiteral(TROVELIGHT_HELP_FILE));
    // A missing file after a good one leaves the window on its contents page.
    showHelp(&owner, QString::fromStdString(folder.file("missing.chm")));
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
    EXPECT_THAT(browser()->toPlainText().toStdString(), ::testing::HasSubstr("How to search"));
}

}  // namespace
}  // namespace trovelight::testing
