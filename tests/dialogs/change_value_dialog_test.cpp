// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/change_value_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "dialogs/dialog_fixture.h"

namespace trovelight::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A one-byte unsigned whole number; the same byte 0xFF reads as 255 here and as -1 under
// kOneByteSigned.
constexpr ValueLayout kOneByte{DataSize::kOneByte, DataType::kUnsigned};
constexpr ValueLayout kOneByteSigned{DataSize::kOneByte, DataType::kSigned};
// Four bytes read as a floating-point number; it names no byte order, and the expected bytes of
// -1.5 below come lowest byte first.
constexpr ValueLayout kFloat{DataSize::kFourBytes, DataType::kSigned, NumberKind::kFloatingPoint};
// Two bytes with the high byte first, so 0x1234 is handed over as 0x12 then 0x34.
constexpr ValueLayout kTwoBytesSignedBigEndian{DataSize::kTwoBytes, DataType::kSigned,
                                               NumberKind::kWholeNumber, ByteOrder::kBigEndian};

// The dialog over a row of the list, with a caller that records the bytes it is handed and
// answers with `outcome`.
class ChangeValueDialogTest : public DialogTest {
protected:
    // Builds a new dialog on each call, and the unique_ptr destroys the one before, so a reference
    // from an earlier call must not be used after the next. The row's bits are taken from
    // currentBits now, so a test sets them before opening. The caller reads outcome only when it
    // is called, so a test may change it between two clicks of OK.
    ChangeValueDialog& open(const ValueLayout& layout) {
        m_dialog = std::make_unique<ChangeValueDialog>(
            &owner, ChangedPlace{"00000042", currentBits}, layout, ui,
            [this](std::span<const std::uint8_t> bytes) {
                // The span lasts only for the call, so its bytes are copied into a vector of their
                // own.
                handed.emplace_back(bytes.begin(), bytes.end());
                return outcome;
            });
        return *m_dialog;
    }

    static QLineEdit* box(const QDialog& dialog) { return control<QLineEdit>(dialog, "txtValue"); }
    // Clearing first makes the typed text replace what was there. keyClicks sends one key per
    // character, so the box keeps only what it accepts, as a user would see it.
    static void type(const QDialog& dialog, const char* text) {
        box(dialog)->clear();
        QTest::keyClicks(box(dialog), QString::fromLatin1(text));
    }
    static void clickOK(const QDialog& dialog) {
        QTest::mouseClick(control(dialog, "cmdOK"), Qt::LeftButton);
    }

    // One entry per call of the caller, in call order; empty means nothing was handed over.
    std::vector<Bytes> handed;
    // The caller's answer: a message to show and whether the change was made. False keeps the
    // dialog open, as the failed-change test shows.
    ChangeOutcome outcome{{"Changed."}, true};
    std::uint64_t currentBits = 100;

private:
    std::unique_ptr<ChangeValueDialog> m_dialog;
};

TEST_F(ChangeValueDialogTest, ShowsTheRowsAddressAndCurrentValue) {
    const ChangeValueDialog& dialog = open(kOneByte);
    EXPECT_EQ(dialog.windowTitle(), "Change Value");
    EXPECT_EQ(control<QLabel>(dialog, "lblAddress")->text(), "00000042");
    EXPECT_TRUE(box(dialog)->text().isEmpty());
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// The current value in both forms the box takes, whatever form the list shows, and beside the
// box the rule it is read by: "10" is ten, never sixteen.
TEST_F(ChangeValueDialogTest, ShowsTheCurrentValueInDecimalAndHexadecimalAndTheRuleOfTheBox) {
    struct Case {
        const char* name;
        ValueLayout layout;
        std::uint64_t bits;
        const char* current;
        const char* rule;
    };
    const char* const whole = "Type a whole number in decimal, or in hexadecimal after 0x.";
    // 0xFF under both byte layouts shows the signed reading -1 beside the same hex. Two bytes show
    // four hex digits, 0x0010, and the float's bits 0x3FC00000 read as 1.5.
    const Case cases[] = {
        {"unsigned byte", kOneByte, 0xFF, "255  (0xFF)", whole},
        {"signed byte", kOneByteSigned, 0xFF, "-1  (0xFF)", whole},
        {"two bytes", kTwoBytesSignedBigEndian, 0x0010, "16  (0x0010)", whole},
        {"floating point", kFloat, 0x3FC00000, "1.5  (0x3FC00000)",
         "Type a number in decimal, with a fraction and an exponent if need be (-1.25e3)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open, which takes the row's bits when it builds the dialog.
        currentBits = c.bits;
        const ChangeValueDialog& dialog = open(c.layout);
        EXPECT_EQ(control<QLabel>(dialog, "lblCurrentValue")->text(), c.current);
        const QLabel* rule = control<QLabel>(dialog, "lblValueRule");
        EXPECT_EQ(rule->text(), c.rule);
        // The whole rule is seen, under the box and inside the dialog, above the buttons.
        EXPECT_GE(rule->height(), rule->heightForWidth(rule->width()));
        // QRect::bottom is the last pixel row inside the rectangle, so the rule starts no higher
        // than the box's last row and ends above the top of OK.
        EXPECT_GE(rule->y(), box(dialog)->geometry().bottom());
        EXPECT_LT(rule->geometry().bottom(), control(dialog, "cmdOK")->y());
    }
}

// Every character of a number stays, so the value written is the one typed or none.
TEST_F(ChangeValueDialogTest, TheValueBoxKeepsEveryCharacterOfANumber) {
    // Pairs of typed and kept text: hex digits are shown in capitals, an x with no 0 before it is
    // dropped, and letters, spaces and commas are all refused, which leaves nothing.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"123", "123"},   {"-5", "-5"}, {"+5", "+5"},  {"1.5e-3", "1.5e-3"},
        {"0xff", "0xFF"}, {"x1", "1"},  {"a b,c", ""},
    };
    // One dialog serves every case; type clears the box each time.
    ChangeValueDialog& dialog = open(kOneByte);
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        type(dialog, typed);
        EXPECT_EQ(box(dialog)->text(), shown);
    }
}

TEST_F(ChangeValueDialogTest, OKHandsTheValuesBytesToTheCallerAndShowsItsMessage) {
    struct Case {
        const char* typed;
        ValueLayout layout;
        Bytes bytes;
    };
    // -2 in two signed bytes is 0xFFFE, high byte first, and -128 is the lowest signed byte, 0x80.
    // -1.5 is 1.5's bits with the IEEE 754 sign bit set, 0xBFC00000, handed over low byte first.
    const Case cases[] = {
        {"0x1234", kTwoBytesSignedBigEndian, {0x12, 0x34}},
        {"-2", kTwoBytesSignedBigEndian, {0xFF, 0xFE}},
        {"-128", kOneByteSigned, {0x80}},
        {"-1.5", kFloat, {0x00, 0x00, 0xC0, 0xBF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both records are emptied so that each case compares only its own bytes and messages.
        handed.clear();
        ui.forgetShown();
        // A change that is made closes the dialog; a step that left it open would fail in
        // runModal.
        runModal(open(c.layout), [&c](QDialog& shown) {
            type(shown, c.typed);
            clickOK(shown);
        });
        EXPECT_EQ(handed, std::vector<Bytes>{c.bytes});
        EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Changed."});
    }
}

TEST_F(ChangeValueDialogTest, EnterIsOKAndEscapeChangesNothing) {
    ChangeValueDialog& dialog = open(kOneByte);
    runModal(dialog, [](QDialog& shown) {
        type(shown, "7");
        // Return in the box presses OK, the default button, which hands over 7 and closes the
        // dialog as accepted.
        QTest::keyClick(box(shown), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(handed, std::vector<Bytes>{Bytes{7}});

    // A second dialog replaces the first, so only again is used from here on.
    ChangeValueDialog& again = open(kOneByte);
    runModal(again, [](QDialog& shown) {
        type(shown, "8");
        QTest::keyClick(box(shown), Qt::Key_Escape);
    });
    EXPECT_EQ(again.result(), QDialog::Rejected);
    // Still only the 7: Escape rejected the dialog without calling the caller.
    EXPECT_EQ(handed.size(), 1U);
}

// A value that does not fit is never cut to fit: the dialog says why and waits for another.
TEST_F(ChangeValueDialogTest, AValueThatDoesNotFitIsRefusedAndTheDialogStays) {
    struct Case {
        const char* typed;
        ValueLayout layout;
        const char* message;
    };
    // Values are refused, not wrapped: -129 is not taken as 127 in an unsigned byte. The range is
    // given in hex when the value was typed in hex, and the not-a-number messages repeat the box's
    // rule after a line break.
    const Case cases[] = {
        {"300", kOneByte, "300 is outside the range of a 1-byte unsigned number, 0 to 255."},
        {"-129", kOneByte, "-129 is outside the range of a 1-byte unsigned number, 0 to 255."},
        {"-200", kOneByteSigned,
         "-200 is outside the range of a 1-byte signed number, -128 to 127."},
        {"1.5", kOneByte,
         "\"1.5\" is not a whole number.\r\nType a whole number in decimal, or in hexadecimal "
         "after 0x."},
        {"0x123", kOneByte,
         "0x123 is outside the range of a 1-byte unsigned number, 0x00 to 0xFF."},
        {"40000", kTwoBytesSignedBigEndian,
         "40000 is outside the range of a 2-byte signed number, -32768 to 32767."},
        {"", kOneByte,
         "\"\" is not a number.\r\nType a whole number in decimal, or in hexadecimal after 0x."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.forgetShown();
        // While the refusal is up, the dialog stays, keeps the typed text and puts the focus back
        // in the box. Typing 12 then closes it, so runModal does not fail.
        runModal(open(c.layout), [&c, this](QDialog& shown) {
            type(shown, c.typed);
            clickOK(shown);
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(box(shown)->text(), c.typed);
            EXPECT_EQ(shown.focusWidget(), box(shown));
            EXPECT_EQ(handed.size(), 0U);
            type(shown, "12");
            clickOK(shown);
        });
        // Two messages: the refusal first, then the caller's answer to 12.
        ASSERT_EQ(ui.shown().size(), 2U);
        EXPECT_EQ(ui.shown().front().request.text, c.message);
        EXPECT_EQ(ui.shown().front().request.icon, MessageIcon::Critical);
        EXPECT_EQ(handed.size(), 1U);
        handed.clear();
    }
}

TEST_F(ChangeValueDialogTest, AChangeThatFailedLeavesTheDialogUpForAnotherTry) {
    // The first change fails, and the dialog must then stay up for another OK.
    outcome = {{"The savegame could not be written."}, false};
    ChangeValueDialog& dialog = open(kOneByte);
    runModal(dialog, [this](QDialog& shown) {
        type(shown, "5");
        clickOK(shown);
        EXPECT_TRUE(shown.isVisible());
        // The caller reads outcome on each call, so the second OK with the same 5 succeeds.
        outcome = {{"Changed."}, true};
        clickOK(shown);
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The caller got 5 twice, because the box keeps its text after a failed change.
    EXPECT_EQ(handed, (std::vector<Bytes>{Bytes{5}, Bytes{5}}));
    EXPECT_EQ(ui.shownTexts(),
              (std::vector<std::string>{"The savegame could not be written.", "Changed."}));
}

// A change closes the dialog before its message, which then stands over the main window whose
// savegame changed; a value refused or a change that failed is told over the dialog, which stays.
TEST_F(ChangeValueDialogTest, OnlyTheMessageOfAChangeMadeStandsOverTheMainWindow) {
    ChangeValueDialog& dialog = open(kOneByte);
    std::vector<std::pair<std::string, bool>> told;
    // Records each message together with whether the dialog was the active modal widget when the
    // message was shown.
    ui.onMessage = [&told, &dialog](const MessageRequest& request) {
        told.emplace_back(request.text, QApplication::activeModalWidget() == &dialog);
    };
    outcome = {{"The savegame could not be written."}, false};
    // 300 is refused before the caller is called, 5 fails in the caller, and 5 again succeeds once
    // outcome has been changed.
    runModal(dialog, [this](QDialog& shown) {
        type(shown, "300");
        clickOK(shown);
        type(shown, "5");
        clickOK(shown);
        outcome = {{"Changed."}, true};
        clickOK(shown);
    });
    // Only Changed. came after the dialog had closed.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"300 is outside the range of a 1-byte unsigned number, 0 to 255.", true},
        {"The savegame could not be written.", true},
        {"Changed.", false},
    };
    EXPECT_EQ(told, expected);
}

}  // namespace
}  // namespace trovelight::testing
