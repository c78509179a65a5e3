// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "mainwindow/main_window_fixture.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

using ::testing::ElementsAre;
using MainWindowSearchTest = MainWindowTest;

// Turns a message constant into an owned std::string, so the ElementsAre matchers on shownTexts()
// can compare with it.
std::string text(std::string_view message) {
    return std::string(message);
}

// The first read makes each of the 1024 byte positions a candidate. No pass has run yet, so no
// rows are listed, and the current and previous images still share one buffer.
TEST_F(MainWindowSearchTest, FirstReadMakesEveryPositionACandidate) {
    const std::string path = writeSavegame(countingBytes(1024));
    pickSavegame(path);

    ASSERT_EQ(ui.fileRequests().size(), 1U);
    EXPECT_EQ(ui.fileRequests()[0].title, "Open savegame file");
    EXPECT_EQ(ui.fileRequests()[0].filterName, "All files (*.*)");
    EXPECT_EQ(ui.fileRequests()[0].filterPattern, "*.*");

    // Only the closing message is shown, and it is shown once the window is no longer busy.
    ASSERT_EQ(ui.shown().size(), 1U);
    const MessageRequest& closing = ui.shown()[0].request;
    EXPECT_EQ(closing.text, messages::kReadComplete);
    EXPECT_EQ(closing.icon, MessageIcon::Information);
    EXPECT_EQ(closing.buttons, MessageButtons::Ok);
    EXPECT_EQ(closing.title, "Trovelight");
    EXPECT_FALSE(ui.shown()[0].busy);

    EXPECT_EQ(panel(1), "game.sav");
    EXPECT_EQ(panel(2), "1024 found(s)");
    EXPECT_EQ(panel(3), "Done!");
    // A successful read enables each search control, each checked by name so that a failure
    // reports which one.
    for (const char* name : kSearchControls) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_EQ(state.savegamePath, path);
    EXPECT_EQ(state.savegameLength, 1024);
    EXPECT_EQ(state.candidateOffsets.count(), 1024);
    EXPECT_TRUE(state.currentImage.sharesBufferWith(state.previousImage));
    EXPECT_TRUE(listedRows().empty());
    EXPECT_FALSE(ui.busy());
}

// Cancelling before any savegame is loaded leaves the name panel empty and search disabled. A
// later cancel keeps the loaded file, and cancelled dialogs still count as requests: cancelled,
// picked and cancelled make three.
TEST_F(MainWindowSearchTest, CancelledDialogChangesNothing) {
    ui.cancelNextPick();
    click("Savegame");
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_FALSE(enabled("cmdSearch"));

    pickSavegame(writeSavegame(countingBytes(64)));
    ui.cancelNextPick();
    click("Savegame");
    EXPECT_EQ(panel(1), "game.sav");
    EXPECT_EQ(ui.fileRequests().size(), 3U);
}

// The toolbar key must match "Savegame" exactly; a lower-case initial or a trailing space opens no
// dialog.
TEST_F(MainWindowSearchTest, KeysOfTheToolbarAreMatchedExactly) {
    window().Toolbar_ButtonClick(QStringLiteral("savegame"));
    window().Toolbar_ButtonClick(QStringLiteral("Savegame "));
    EXPECT_TRUE(ui.fileRequests().empty());
    window().Toolbar_ButtonClick(QStringLiteral("Savegame"));
    EXPECT_EQ(ui.fileRequests().size(), 1U);
}

// The pass compares with the previous image. countingBytes makes byte 100 hold 100, and the file
// now holds 200 there.
TEST_F(MainWindowSearchTest, PassNarrowingToOneListsIt) {
    std::vector<std::uint8_t> bytes = countingBytes(256);
    const std::string path = writeSavegame(bytes);
    pickSavegame(path);
    // Index 100 is listed as position 101, so positions are one-based.
    bytes[100] = 200;
    writeSavegame(bytes);
    click("optNotEqual");
    // Drops the message from the first read, so that only the pass's messages are checked.
    ui.forgetShown();
    search();

    ASSERT_EQ(ui.shown().size(), 1U);
    EXPECT_EQ(ui.shown()[0].request.text, messages::kAddressMaybeInList);
    EXPECT_EQ(ui.shown()[0].request.icon, MessageIcon::Information);
    EXPECT_EQ(panel(2), "1 found(s)");
    EXPECT_EQ(panel(3), "Done!");
    // The row holds the address as eight decimal digits, then the current value and the previous
    // value in two hex digits: 200 is C8 and 100 is 64.
    EXPECT_THAT(listedRows(), ElementsAre(std::array<QString, 3>{"00000101", "C8", "64"}));
    EXPECT_EQ(state.candidateOffsets.positions(), std::vector<std::int32_t>{101});
    EXPECT_FALSE(ui.busy());
}

// Zero-based indexes 2, 9 and 19 become addresses 00000003, 00000010 and 00000020. Three survivors
// close with kReadComplete, where a single survivor gives kAddressMaybeInList.
TEST_F(MainWindowSearchTest, PassComparesWithTheEnteredValue) {
    std::vector<std::uint8_t> bytes(64, 0);
    pickSavegame(writeSavegame(bytes));
    bytes[2] = bytes[9] = bytes[19] = 7;
    writeSavegame(bytes);
    click("optEnteredValue");
    QTest::keyClicks(control("txtValue"), "7");
    ui.forgetShown();
    search();

    EXPECT_THAT(ui.shownTexts(), ElementsAre(text(messages::kReadComplete)));
    EXPECT_EQ(panel(2), "3 found(s)");
    EXPECT_THAT(listedRows(), ElementsAre(std::array<QString, 3>{"00000003", "07", "00"},
                                          std::array<QString, 3>{"00000010", "07", "00"},
                                          std::array<QString, 3>{"00000020", "07", "00"}));
}

// The first pass keeps position 6 (value 99 against 5). The file is then left unchanged, so the
// second not-equal pass keeps nothing.
TEST_F(MainWindowSearchTest, PassKeepingNothingStartsAfresh) {
    std::vector<std::uint8_t> bytes = countingBytes(300);
    pickSavegame(writeSavegame(bytes));
    bytes[5] = 99;
    writeSavegame(bytes);
    click("optNotEqual");
    search();
    ASSERT_EQ(listedRows().size(), 1U);
    ui.forgetShown();

    search();

    // The critical kNoneFound comes first, then the search starts over with a fresh read, shown as
    // kReadComplete, with all 300 positions as candidates again.
    ASSERT_EQ(ui.shown().size(), 2U);
    EXPECT_EQ(ui.shown()[0].request.text, messages::kNoneFound);
    EXPECT_EQ(ui.shown()[0].request.icon, MessageIcon::Critical);
    EXPECT_FALSE(ui.shown()[0].busy);
    EXPECT_EQ(ui.shown()[1].request.text, messages::kReadComplete);
    EXPECT_EQ(ui.shown()[1].request.icon, MessageIcon::Information);
    EXPECT_EQ(panel(2), "300 found(s)");
    EXPECT_EQ(panel(3), "Done!");
    EXPECT_TRUE(listedRows().empty());
    EXPECT_EQ(state.candidateOffsets.count(), 300);
    for (const char* name : kSearchControls) {
        EXPECT_TRUE(enabled(name)) << name;
    }
}

// With 4000 zero bytes, the greater-than pass keeps exactly the first `survivors` bytes, which
// were set to 1. 1000 survivors are all listed, while 1001 list no rows even though the found
// count is shown.
TEST_F(MainWindowSearchTest, ListIsFilledForAtMostAThousandCandidates) {
    struct Case {
        std::size_t survivors;
        std::size_t rowsListed;
    };
    for (const Case& expected : {Case{1000, 1000}, Case{1001, 0}}) {
        SCOPED_TRACE(expected.survivors);
        // A new state and window per case, so each case starts from a first read.
        state = SearchState();
        openWindow();
        std::vector<std::uint8_t> bytes(4000, 0);
        pickSavegame(writeSavegame(bytes));
        std::fill_n(bytes.begin(), expected.survivors, std::uint8_t{1});
        writeSavegame(bytes);
        click("optGreaterThan");
        search();
        EXPECT_EQ(panel(2), QString::number(expected.survivors) + " found(s)");
        EXPECT_EQ(listedRows().size(), expected.rowsListed);
    }
}

// After a pass, only the chosen size and the chosen type stay enabled among their groups. A
// confirmed reset enables every search control again and keeps both choices checked.
TEST_F(MainWindowSearchTest, PassLocksSizeAndTypeUntilReset) {
    struct Case {
        const char* size;
        const char* type;
    };
    const char* const sizes[] = {"opt1Byte", "opt2Bytes", "opt3Bytes", "opt4Bytes"};
    for (const Case& chosen : {Case{"opt1Byte", "optUnsigned"}, Case{"opt3Bytes", "optSigned"}}) {
        SCOPED_TRACE(chosen.size);
        state = SearchState();
        openWindow();
        pickSavegame(writeSavegame(countingBytes(128)));
        click(chosen.size);
        click(chosen.type);
        click("optEqual");
        search();

        for (const char* size : sizes) {
            // Exactly one size button, the chosen one, may be enabled.
            EXPECT_EQ(enabled(size), std::string_view(size) == chosen.size) << size;
        }
        EXPECT_TRUE(enabled(chosen.type));
        EXPECT_FALSE(
            enabled(std::string_view(chosen.type) == "optSigned" ? "optUnsigned" : "optSigned"));
        for (const char* name : {"optLessThan", "optNotEqual", "optPreviousValue",
                                 "optEnteredValue", "cmdSearch", "cmdReset"}) {
            EXPECT_TRUE(enabled(name)) << name;
        }
        EXPECT_TRUE(control<QAbstractButton>(chosen.size)->isChecked());

        // Answers the reset confirmation with Yes, so that the reset goes ahead.
        ui.answerNext(MessageAnswer::Yes);
        click("cmdReset");
        for (const char* name : kSearchControls) {
            EXPECT_TRUE(enabled(name)) << name;
        }
        EXPECT_TRUE(control<QAbstractButton>(chosen.size)->isChecked());
        EXPECT_TRUE(control<QAbstractButton>(chosen.type)->isChecked());
    }
}

// The file grows from 100 to 120 bytes. The first 100 bytes are unchanged, so the equal pass keeps
// all 100 candidates.
TEST_F(MainWindowSearchTest, ChangedSizeIsReportedOnEveryPass) {
    pickSavegame(writeSavegame(countingBytes(100)));
    writeSavegame(countingBytes(120));
    click("optEqual");
    ui.forgetShown();
    search();
    // kSizeChanged precedes kReadComplete and repeats on each later pass, because the stored
    // length stays 100.
    EXPECT_THAT(ui.shownTexts(),
                ElementsAre(text(messages::kSizeChanged), text(messages::kReadComplete)));
    EXPECT_EQ(ui.shown()[0].request.icon, MessageIcon::Information);
    EXPECT_EQ(panel(2), "100 found(s)");

    ui.forgetShown();
    search();
    EXPECT_EQ(ui.shownTexts().front(), messages::kSizeChanged);
    EXPECT_EQ(state.savegameLength, 100);
}

// Picking a second file whose size differs asks a Yes/No question, with Yes as the default. Yes
// switches the path and length, and No keeps the first file. A file of the same size switches
// without asking.
TEST_F(MainWindowSearchTest, SecondPickAsksWhenTheSizeDiffers) {
    struct Case {
        const char* name;
        std::size_t length;
        std::optional<MessageAnswer> answer;
        std::string_view question;
        bool switched;
    };
    const Case cases[] = {
        {"bigger, yes", 200, MessageAnswer::Yes, messages::kSelectedFileBigger, true},
        {"bigger, no", 200, MessageAnswer::No, messages::kSelectedFileBigger, false},
        {"smaller, yes", 50, MessageAnswer::Yes, messages::kSelectedFileSmaller, true},
        {"smaller, no", 50, MessageAnswer::No, messages::kSelectedFileSmaller, false},
        {"same size", 100, std::nullopt, {}, true},
    };
    for (const Case& pick : cases) {
        SCOPED_TRACE(pick.name);
        state = SearchState();
        openWindow();
        const std::string first = writeSavegame(countingBytes(100));
        pickSavegame(first);
        const std::string second = writeSavegame(countingBytes(pick.length), "other.sav");
        ui.forgetShown();
        // A question is answered only in the cases that expect one; the same-size case must show
        // no message at all.
        if (pick.answer) {
            ui.answerNext(*pick.answer);
        }
        pickSavegame(second);

        if (pick.answer) {
            ASSERT_EQ(ui.shown().size(), 1U);
            const MessageRequest& question = ui.shown()[0].request;
            EXPECT_EQ(question.text, pick.question);
            EXPECT_EQ(question.buttons, MessageButtons::YesNo);
            EXPECT_EQ(question.defaultAnswer, MessageAnswer::Yes);
            EXPECT_EQ(question.icon, MessageIcon::Information);
        } else {
            EXPECT_TRUE(ui.shown().empty());
        }
        EXPECT_EQ(panel(1), pick.switched ? "other.sav" : "game.sav");
        EXPECT_EQ(state.savegamePath, pick.switched ? second : first);
        EXPECT_EQ(state.savegameLength,
                  pick.switched ? static_cast<std::int32_t>(pick.length) : 100);
        // A running search is not read again: the next pass reads the new file.
        EXPECT_EQ(panel(2), "100 found(s)");
        EXPECT_EQ(state.currentImage.length(), 100);
    }
}

// The file is rewritten with 250 bytes before the reset.
TEST_F(MainWindowSearchTest, ResetAsksFirstAndRereadsTheFile) {
    std::vector<std::uint8_t> bytes = countingBytes(200);
    pickSavegame(writeSavegame(bytes));
    bytes[0] = 77;
    writeSavegame(bytes);
    click("optNotEqual");
    search();
    ASSERT_EQ(listedRows().size(), 1U);
    writeSavegame(countingBytes(250));
    ui.forgetShown();

    // Answering No leaves the listed row and the single candidate in place.
    ui.answerNext(MessageAnswer::No);
    click("cmdReset");
    ASSERT_EQ(ui.shown().size(), 1U);
    const MessageRequest& question = ui.shown()[0].request;
    EXPECT_EQ(question.text, messages::kConfirmReset);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MessageAnswer::Yes);
    EXPECT_EQ(listedRows().size(), 1U);
    EXPECT_EQ(state.candidateOffsets.count(), 1);

    // With Yes, the file is read again: the list empties and there are 250 candidates, while
    // savegameLength stays at 200.
    ui.answerNext(MessageAnswer::Yes);
    click("cmdReset");
    EXPECT_EQ(ui.shown().size(), 2U);
    EXPECT_TRUE(listedRows().empty());
    EXPECT_EQ(panel(2), "250 found(s)");
    EXPECT_EQ(panel(3), "Done!");
    EXPECT_EQ(state.candidateOffsets.count(), 250);
    EXPECT_EQ(state.savegameLength, 200);
    EXPECT_FALSE(ui.busy());
}

// The click lands two pixels from the right edge of the button, away from its indicator, and still
// checks the button and sets the data size.
TEST_F(MainWindowSearchTest, OptionButtonsReactToAClickAnywhereOnThem) {
    pickSavegame(writeSavegame(countingBytes(16)));
    QWidget* button = control("opt4Bytes");
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 2, button->height() / 2));
    EXPECT_TRUE(control<QAbstractButton>("opt4Bytes")->isChecked());
    EXPECT_EQ(state.dataSize, DataSize::kFourBytes);
}

// Return in the value box runs a pass. Only byte 5 of the 32 counting bytes equals the entered 5,
// so the one survivor gives kAddressMaybeInList.
TEST_F(MainWindowSearchTest, EnterPressesSearchExceptOnReset) {
    std::vector<std::uint8_t> bytes = countingBytes(32);
    pickSavegame(writeSavegame(bytes));
    click("optEnteredValue");
    auto* value = control<QLineEdit>("txtValue");
    QTest::keyClicks(value, "5");
    ui.forgetShown();
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_THAT(ui.shownTexts(), ElementsAre(text(messages::kAddressMaybeInList)));

    // Enter on an option button also runs a pass, which adds one more message.
    QTest::keyClick(control("optLessThan"), Qt::Key_Enter);
    EXPECT_EQ(ui.shown().size(), 2U);

    // With focus on Reset, Return triggers the reset's confirmation rather than a search, and
    // answering No keeps the search as it is.
    ui.forgetShown();
    ui.answerNext(MessageAnswer::No);
    QWidget* reset = control("cmdReset");
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Return);
    EXPECT_THAT(ui.shownTexts(), ElementsAre(text(messages::kConfirmReset)));
}

}  // namespace
}  // namespace trovelight::testing
