// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <filesystem>

#include "mainwindow/main_window_fixture.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

using ::testing::ElementsAre;

// The failure text expected for a missing savegame: code and text on two lines.
constexpr std::string_view kFileNotFound = "53\r\nFile not found";

// What the user can see and what the search holds, to compare before and after a failure.
struct Seen {
    // Texts of panels 1 to 3.
    std::vector<QString> panels;
    // One entry per name in kSearchControls, in that order.
    std::vector<bool> enabled;
    std::vector<std::array<QString, 3>> rows;
    std::string path;
    // The length of the chosen savegame, which stays 0 while none is chosen.
    std::int32_t length;
    std::vector<std::int32_t> candidates;
    std::int32_t currentLength;

    // The defaulted comparison checks every field, so any change to the screen or the search fails
    // a test.
    friend bool operator==(const Seen&, const Seen&) = default;
};

class MainWindowFailureTest : public MainWindowTest {
protected:
    Seen seen() const {
        // `enabled` starts empty and is filled from kSearchControls just below.
        Seen now{{panel(1), panel(2), panel(3)},
                 {},
                 listedRows(),
                 state.savegamePath,
                 state.savegameLength,
                 state.candidateOffsets.positions(),
                 state.currentImage.length()};
        for (const char* name : kSearchControls) {
            now.enabled.push_back(enabled(name));
        }
        return now;
    }

    // The failure message as the window must show it: OK only, normal pointer, and no icon for
    // an error of the file system.
    void expectFailureShown(std::string_view text, MessageIcon icon = MessageIcon::None) const {
        // Checks the last message only; the tests compare the whole list of texts on their own.
        ASSERT_FALSE(ui.shown().empty());
        const ScriptedUiServices::Shown& last = ui.shown().back();
        EXPECT_EQ(last.request.text, text);
        EXPECT_EQ(last.request.buttons, MessageButtons::Ok);
        EXPECT_EQ(last.request.icon, icon);
        EXPECT_EQ(last.request.title, "Trovelight");
        // The message must come after the busy state has ended, both as it was shown and now.
        EXPECT_FALSE(last.busy);
        EXPECT_FALSE(ui.busy());
    }

    // A search narrowed to a few listed candidates, with size and type locked.
    std::string narrowedSearch() {
        // Bytes 0 to 127; offsets 3 and 40 then become 0xEE, so a not-equal search keeps exactly
        // those two addresses.
        std::vector<std::uint8_t> bytes = countingBytes(128);
        const std::string path = writeSavegame(bytes);
        pickSavegame(path);
        bytes[3] = bytes[40] = 0xEE;
        writeSavegame(bytes);
        click("optNotEqual");
        search();
        EXPECT_EQ(listedRows().size(), 2U);
        // Forgets the messages of the set-up so each test sees only its own.
        ui.forgetShown();
        return path;
    }
};

TEST_F(MainWindowFailureTest, FileGoneBeforeTheFirstReadLeavesNothingChosen) {
    const std::string path = writeSavegame(countingBytes(64));
    const Seen before = seen();
    // The file disappears once the pick turns the window busy, so the first read finds it gone.
    ui.onBusy = [&] { std::filesystem::remove(path); };
    pickSavegame(path);

    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(kFileNotFound)));
    expectFailureShown(kFileNotFound);
    EXPECT_EQ(seen(), before);
    EXPECT_FALSE(state.searchRunning());

    // With the hook cleared a fresh 64-byte pick must work, and all 64 offsets start as
    // candidates.
    ui.onBusy = nullptr;
    pickSavegame(writeSavegame(countingBytes(64)));
    EXPECT_EQ(panel(2), "64 found(s)");
}

TEST_F(MainWindowFailureTest, FileGoneBeforeThePickIsMeasuredChangesNothing) {
    // This file never exists, so the pick fails before any read, leaving the panel and the path
    // empty.
    ui.pickNext(folder.file("vanished.sav"));
    click("Savegame");
    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(kFileNotFound)));
    expectFailureShown(kFileNotFound);
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_TRUE(state.savegamePath.empty());
}

TEST_F(MainWindowFailureTest, FileGoneBeforeAPassLeavesTheSearchAsItWas) {
    const std::string path = writeSavegame(countingBytes(128));
    pickSavegame(path);
    ui.forgetShown();
    const Seen before = seen();
    // Keeps a copy of the previous image to prove below that the failed pass did not replace it.
    const Snapshot previous = state.previousImage;
    std::filesystem::remove(path);

    search();

    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(kFileNotFound)));
    expectFailureShown(kFileNotFound);
    EXPECT_EQ(seen(), before);
    EXPECT_TRUE(state.previousImage.sharesBufferWith(previous));
    // Only a pass that completes locks the size, so the 2-bytes option stays enabled.
    EXPECT_TRUE(enabled("opt2Bytes"));

    // With the file back, the same search must complete.
    writeSavegame(countingBytes(128));
    search();
    EXPECT_EQ(ui.shownTexts().back(), messages::kReadComplete);
}

TEST_F(MainWindowFailureTest, FileGoneBeforeResetLeavesTheSearchAsItWas) {
    const std::string path = narrowedSearch();
    const Seen before = seen();
    std::filesystem::remove(path);

    ui.answerNext(MessageAnswer::Yes);
    click("cmdReset");

    EXPECT_THAT(ui.shownTexts(),
                ElementsAre(std::string(messages::kConfirmReset), std::string(kFileNotFound)));
    expectFailureShown(kFileNotFound);
    EXPECT_EQ(seen(), before);
    // The narrowed search locked the size, and the failed reset keeps it locked.
    EXPECT_FALSE(enabled("opt2Bytes"));
}

// When nothing is kept the pass restarts the search; a file gone by then leaves the window as
// the pass left it, with no search running, and the next Search starts one.
TEST_F(MainWindowFailureTest, FileGoneBeforeTheRestartAfterAnEmptyPass) {
    const std::string path = narrowedSearch();
    // The none-found message has the critical icon; removing the file then makes the read of the
    // restart fail.
    ui.onMessage = [&](const MessageRequest& request) {
        if (request.icon == MessageIcon::Critical) {
            std::filesystem::remove(path);
        }
    };
    search();

    EXPECT_THAT(ui.shownTexts(),
                ElementsAre(std::string(messages::kNoneFound), std::string(kFileNotFound)));
    expectFailureShown(kFileNotFound);
    EXPECT_FALSE(state.searchRunning());
    // The pass's own result stays: 0 found, with the two rows it listed.
    EXPECT_EQ(panel(2), "0 found(s)");
    EXPECT_EQ(listedRows().size(), 2U);

    ui.onMessage = nullptr;
    writeSavegame(countingBytes(128));
    ui.forgetShown();
    // The next search starts over on the rewritten file, so all 128 offsets are candidates again.
    search();
    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(messages::kReadComplete)));
    EXPECT_EQ(panel(2), "128 found(s)");
}

TEST_F(MainWindowFailureTest, AFailedPickPutsBackTheNameAndItsPath) {
    const std::string first = writeSavegame(countingBytes(64), "first.sav");
    pickSavegame(first);
    EXPECT_EQ(panel(1), "first.sav");
    // Panel 1 shows the file's name and its tooltip the full path.
    EXPECT_EQ(control("StatusBarPanel1")->toolTip().toStdString(), first);

    // With no search running, as a failed restart leaves it, a pick reads the file at once.
    state.candidateOffsets = CandidateSet();
    const std::string second = writeSavegame(countingBytes(64), "second.sav");
    // The second file goes as soon as the window turns busy, so its read fails.
    ui.onBusy = [&] { std::filesystem::remove(second); };
    pickSavegame(second);
    expectFailureShown(kFileNotFound);
    // Both the name and the tooltip go back to the first file.
    EXPECT_EQ(panel(1), "first.sav");
    EXPECT_EQ(control("StatusBarPanel1")->toolTip().toStdString(), first);
}

TEST_F(MainWindowFailureTest, EmptyFileStartsNoSearch) {
    const Seen before = seen();
    // An empty file is refused with the critical icon, and nothing seen changes.
    pickSavegame(writeSavegame({}));
    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(messages::kSavegameEmpty)));
    expectFailureShown(messages::kSavegameEmpty, MessageIcon::Critical);
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(state.savegameLength, 0);
}

TEST_F(MainWindowFailureTest, FileEmptiedBeforeAPassLeavesTheSearchAsItWas) {
    const std::string path = narrowedSearch();
    const Seen before = seen();
    // The same path is rewritten with no bytes before the pass.
    writeSavegame({});
    search();
    expectFailureShown(messages::kSavegameEmpty, MessageIcon::Critical);
    EXPECT_EQ(seen(), before);
}

TEST_F(MainWindowFailureTest, FileOfTwoGibibytesIsRefused) {
    const std::string huge = folder.file("huge.sav");
    // Creates the empty file so it can be grown to 2 GiB without writing data.
    writeSavegame({}, "huge.sav");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 31);
    const Seen before = seen();

    pickSavegame(huge);
    expectFailureShown(messages::kSavegameTooLarge, MessageIcon::Critical);
    EXPECT_EQ(seen(), before);

    // The second refusal comes while a search is running, and must leave that search's state as it
    // was.
    pickSavegame(writeSavegame(countingBytes(32)));
    ui.forgetShown();
    const Seen running = seen();
    pickSavegame(huge);
    EXPECT_THAT(ui.shownTexts(), ElementsAre(std::string(messages::kSavegameTooLarge)));
    EXPECT_EQ(seen(), running);
}

}  // namespace
}  // namespace trovelight::testing
