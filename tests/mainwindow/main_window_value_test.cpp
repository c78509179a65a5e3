// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "mainwindow/main_window_fixture.h"
#include "support/keyboard.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

// The value box after a savegame is chosen and an entered value is compared with.
class MainWindowValueTest : public MainWindowTest {
protected:
    MainWindowValueTest() {
        pickSavegame(writeSavegame(countingBytes(64)));
        click("optEnteredValue");
        ui.forgetShown();
    }

    QLineEdit* box() const { return control<QLineEdit>("txtValue"); }
    void setValue(const char* text) const {
        box()->setText(QString::fromLatin1(text));
        box()->end(false);
    }
};

TEST_F(MainWindowValueTest, TypedKeysAreFiltered) {
    struct Case {
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"", "123", "123"}, {"0x1", "a", "0x1A"}, {"12", "a", "12"}, {"", "x", ""},
        {"0", "X", "0x"},   {"05", "x", "05x"},   {"", "-5", "5"},   {"0x", "fF", "0xFF"},
        {"1", " .+e", "1"}, {"0x", "g", "0x"},    {"0X", "a", "0X"},
    };
    for (const Case& typing : cases) {
        SCOPED_TRACE(std::string(typing.before) + " + " + typing.typed);
        setValue(typing.before);
        QTest::keyClicks(box(), typing.typed);
        EXPECT_EQ(box()->text(), typing.after);
    }
}

// Keys with the texts an X server gives them: Delete comes with a DEL character, Control with
// a letter as a control character.
TEST_F(MainWindowValueTest, EditingKeysStillWorkButControlCharactersDoNot) {
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, char16_t text) {
        QTest::sendKeyEvent(QTest::Click, box(), key, QString(QChar(text)), modifiers);
    };
    setValue("123");
    press(Qt::Key_Backspace, Qt::NoModifier, u'\b');
    EXPECT_EQ(box()->text(), "12");
    QTest::keyClick(box(), Qt::Key_Home);
    press(Qt::Key_Delete, Qt::NoModifier, u'\x7f');
    EXPECT_EQ(box()->text(), "2");

    QApplication::clipboard()->setText(QStringLiteral("99"));
    press(Qt::Key_V, Qt::ControlModifier, u'\x16');
    EXPECT_EQ(box()->text(), "2");

    // Control with a hexadecimal letter is not that letter.
    setValue("0x");
    press(Qt::Key_A, Qt::ControlModifier, u'a');
    EXPECT_EQ(box()->text(), "0x");
}

TEST_F(MainWindowValueTest, OptionClicksCheckTheValueAgainstSizeAndType) {
    struct Case {
        const char* name;
        std::vector<const char*> setUp;
        const char* text;
        const char* clicked;
        const char* checked;
        int beeps;
    };
    const Case cases[] = {
        {"too big for one byte", {"opt2Bytes"}, "300", "opt1Byte", "255", 1},
        {"negative when unsigned", {"optSigned"}, "-128", "optUnsigned", "0", 1},
        {"too big for signed", {"optUnsigned"}, "200", "optSigned", "127", 1},
        {"hexadecimal cut silently", {"opt2Bytes"}, "0x1A2B", "opt1Byte", "0x1A", 0},
        {"valid value stays", {}, "42", "optGreaterThan", "42", 0},
        {"bound stays", {"opt4Bytes"}, "4294967295", "optLessThan", "4294967295", 0},
        {"above four bytes", {"opt4Bytes"}, "4294967296", "optEqual", "4294967295", 1},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.name);
        for (const char* name : check.setUp) {
            click(name);
        }
        setValue(check.text);
        const int beepsBefore = ui.beeps();
        click(check.clicked);
        EXPECT_EQ(box()->text(), check.checked);
        EXPECT_EQ(ui.beeps() - beepsBefore, check.beeps);
        click("opt1Byte");
        click("optUnsigned");
    }
}

TEST_F(MainWindowValueTest, ListClickAndFocusLossCheckTheValue) {
    setValue("300");
    QTest::mouseClick(control<QTreeWidget>("lstAddress")->viewport(), Qt::LeftButton);
    EXPECT_EQ(box()->text(), "255");
    EXPECT_EQ(ui.beeps(), 1);

    activate(window());
    box()->setFocus(Qt::MouseFocusReason);
    setValue("256");
    control("optEqual")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box()->text(), "255");
    EXPECT_EQ(ui.beeps(), 2);
}

TEST_F(MainWindowValueTest, PreviousValueHidesTheBoxButKeepsItsText) {
    setValue("300");
    click("opt2Bytes");
    click("optPreviousValue");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_FALSE(box()->isEnabled());
    EXPECT_TRUE(control("shpValue")->isVisible());
    EXPECT_EQ(box()->text(), "300");
    EXPECT_EQ(state.compareTo, CompareTo::kPreviousValue);

    click("optEnteredValue");
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(box()->isEnabled());
    EXPECT_FALSE(control("shpValue")->isVisible());
    EXPECT_EQ(box()->text(), "300");
}

TEST_F(MainWindowValueTest, EmptyValueBoxMakesSearchDoNothing) {
    setValue("");
    ui.onBusy = [] { ADD_FAILURE() << "the pointer changed"; };
    search();
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(enabled("opt2Bytes"));
    EXPECT_EQ(panel(2), "64 found(s)");
}

TEST_F(MainWindowValueTest, SearchReadsHexadecimalOnlyAfterLowerCaseX) {
    setValue("0x1F");
    search();
    EXPECT_EQ(state.candidateOffsets.positions(), std::vector<std::int32_t>{32});

    ui.answerNext(MessageAnswer::Yes);
    click("cmdReset");
    box()->setText(QStringLiteral("0X1F"));
    search();
    EXPECT_EQ(state.candidateOffsets.positions(), std::vector<std::int32_t>{1});
}

}  // namespace
}  // namespace trovelight::testing
