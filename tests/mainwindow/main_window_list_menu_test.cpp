// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <iterator>

#include "mainwindow/main_window_fixture.h"
#include "support/keyboard.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::array<QString, 3>;

// The entries of the menu, in its order.
constexpr std::array kEntries{"mnuCopyAddress", "mnuCopyRow", "mnuChangeValue", "mnuBytesAround",
                              "mnuUndo"};

// The three rows that searchDownToThreeRows leaves, under the settings of a first run.
const Row kFirstRow{"00000101", "C8", "64"};
const Row kSecondRow{"00000151", "07", "96"};
const Row kThirdRow{"00000201", "C9", "C8"};

// The window in the middle of a search, its list used through the menu.
class MainWindowListMenuTest : public MainWindowTest {
protected:
    MainWindowListMenuTest() {
        QObject::connect(&m_dialogWatch, &QTimer::timeout, [this] { stepInDialog(); });
    }

    // A savegame of 2000 bytes (more than the list shows) in which three bytes then change:
    // one pass leaves kFirstRow, kSecondRow and kThirdRow.
    void searchDownToThreeRows() {
        savegame = countingBytes(2000);
        path = writeSavegame(savegame);
        pickSavegame(path);
        savegame[100] = 200;
        savegame[150] = 7;
        savegame[200] = 201;
        writeSavegame(savegame);
        click("optNotEqual");
        search();
        ASSERT_THAT(listedRows(), ElementsAre(kFirstRow, kSecondRow, kThirdRow));
        ui.forgetShown();
    }

    // The window opened on a state with no search and nothing to undo, for the next case.
    void openAfresh() {
        state = SearchState();
        session.undoPoint.reset();
        openWindow();
    }

    // After searchDownToThreeRows: a second pass lists only kFirstRow, and Undo takes it back.
    void takeBackAOneRowPass() {
        savegame[100] = 1;
        writeSavegame(savegame);
        search();
        ASSERT_EQ(listedRows().size(), 1U);
        rightClickRow(0);
        choose("mnuUndo");
    }

    // The addresses the list shows, in its order.
    std::vector<QString> listedAddresses() const {
        std::vector<QString> addresses;
        for (const Row& row : listedRows()) {
            addresses.push_back(row[0]);
        }
        return addresses;
    }

    QTreeWidget* list() const { return control<QTreeWidget>("lstAddress"); }
    QMenu* menu() const { return control<QMenu>("mnuList"); }
    QPoint rowCentre(int row) const {
        return list()->visualItemRect(list()->topLevelItem(row)).center();
    }
    // Below the rows: no row there.
    QPoint emptyPlace() const { return list()->viewport()->rect().bottomLeft() + QPoint(8, -8); }

    // A right click as the window system delivers it: the press selects, and the menu is asked
    // for by a context-menu event.
    void rightClick(QPoint at) const {
        QWidget* viewport = list()->viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        ASSERT_TRUE(menu()->isVisible());
    }
    void rightClickRow(int row) const { rightClick(rowCentre(row)); }
    void controlClickRow(int row) const {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(row));
    }

    std::vector<std::string> enabledEntries() const {
        std::vector<std::string> names;
        for (const char* name : kEntries) {
            if (control<QAction>(name)->isEnabled()) {
                names.emplace_back(name);
            }
        }
        return names;
    }
    // Clicks an entry of the open menu.
    void choose(const char* name) const {
        ASSERT_TRUE(menu()->isVisible());
        const QRect entry = menu()->actionGeometry(control<QAction>(name));
        QTest::mouseClick(menu(), Qt::LeftButton, {}, entry.center());
        EXPECT_FALSE(menu()->isVisible());
    }

    // Runs `step` in the dialog that the next command shows modally, once it is up; the dialog
    // must be closed by the time the step returns.
    void whenADialogOpens(std::function<void(QDialog&)> step) {
        m_dialogStep = std::move(step);
        m_dialogWatch.start(10);
    }
    // Whether the step given to whenADialogOpens has run.
    bool dialogStepRan() const { return !m_dialogStep; }

    // The savegame, and any backup or temporary file beside it.
    std::ptrdiff_t filesInFolder() const {
        return std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
    }

    std::vector<std::uint8_t> savegame;
    std::string path;

private:
    void stepInDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        m_dialogWatch.stop();
        const auto step = std::exchange(m_dialogStep, nullptr);
        step(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    }

    QTimer m_dialogWatch;
    std::function<void(QDialog&)> m_dialogStep;
};

template <typename Widget = QWidget>
Widget* dialogControl(const QDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        ADD_FAILURE() << "no control " << name;
    }
    return widget;
}

void clickIn(const QDialog& dialog, const char* name) {
    QTest::mouseClick(dialogControl(dialog, name), Qt::LeftButton);
}

TEST_F(MainWindowListMenuTest, EntriesAreGreyedWithoutAFileARowOrAPassToUndo) {
    struct Case {
        const char* name;
        std::function<void()> before;
        // Where the right click goes: a row, or below the rows when none.
        std::optional<int> row;
        std::vector<std::string> enabled;
    };
    const std::vector<std::string> rowEntries{"mnuCopyAddress", "mnuCopyRow", "mnuChangeValue",
                                              "mnuBytesAround"};
    std::vector<std::string> everyEntry = rowEntries;
    everyEntry.emplace_back("mnuUndo");
    const Case cases[] = {
        {"no savegame", [] {}, std::nullopt, {}},
        {"a savegame read, no pass yet",
         [this] { pickSavegame(writeSavegame(countingBytes(2000))); },
         std::nullopt,
         {}},
        {"a pass that leaves rows", [this] { searchDownToThreeRows(); }, 1, everyEntry},
        {"below the rows", [this] { searchDownToThreeRows(); }, std::nullopt, {"mnuUndo"}},
        // Change Value and Show Bytes Around act on one row: with two selected, on neither.
        {"two rows selected",
         [this] {
             searchDownToThreeRows();
             controlClickRow(0);
             controlClickRow(2);
         },
         2,
         {"mnuCopyAddress", "mnuCopyRow", "mnuUndo"}},
        {"the pass taken back",
         [this] {
             searchDownToThreeRows();
             takeBackAOneRowPass();
         },
         0, rowEntries},
        // A pass that keeps nothing starts afresh; when that read fails, the rows before the
        // pass come back, and with them their places.
        {"rows put back after a failed read",
         [this] {
             searchDownToThreeRows();
             ui.onMessage = [this](const MessageRequest&) { fs::remove(path); };
             search();
             ui.onMessage = nullptr;
             ASSERT_EQ(listedRows().size(), 3U);
         },
         2, everyEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfresh();
        c.before();
        rightClick(c.row ? rowCentre(*c.row) : emptyPlace());
        EXPECT_EQ(enabledEntries(), c.enabled);
        menu()->close();
    }
}

TEST_F(MainWindowListMenuTest, TheMenuKeyAndShiftF10OpenTheMenuOnTheCurrentRow) {
    searchDownToThreeRows();
    activate(window());
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::SHIFT, Qt::Key_F10)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        list()->setFocus(Qt::TabFocusReason);
        list()->setCurrentItem(list()->topLevelItem(1));
        press(key.key(), key.keyboardModifiers());
        ASSERT_TRUE(menu()->isVisible());
        EXPECT_TRUE(list()
                        ->visualItemRect(list()->topLevelItem(1))
                        .contains(list()->viewport()->mapFromGlobal(menu()->pos() - QPoint(0, 1))));
        choose("mnuCopyAddress");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), kSecondRow[0]);
        QGuiApplication::clipboard()->clear();
    }
}

TEST_F(MainWindowListMenuTest, CopyTakesTheSelectedRowsOneLineEachInTheListsOrder) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int clicked;
        const char* entry;
        QString copied;
    };
    const QString first = kFirstRow[0] + "\t" + kFirstRow[1] + "\t" + kFirstRow[2];
    const QString second = kSecondRow[0] + "\t" + kSecondRow[1] + "\t" + kSecondRow[2];
    const QString third = kThirdRow[0] + "\t" + kThirdRow[1] + "\t" + kThirdRow[2];
    const Case cases[] = {
        {"one address", {}, 1, "mnuCopyAddress", kSecondRow[0]},
        {"one row", {}, 1, "mnuCopyRow", second},
        {"two addresses", {2, 0}, 2, "mnuCopyAddress", kFirstRow[0] + "\n" + kThirdRow[0]},
        {"every row", {0, 1, 2}, 1, "mnuCopyRow", first + "\n" + second + "\n" + third},
    };
    searchDownToThreeRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list()->clearSelection();
        for (const int row : c.selected) {
            controlClickRow(row);
        }
        QGuiApplication::clipboard()->clear();
        rightClickRow(c.clicked);
        choose(c.entry);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
    }
}

// The value goes into the savegame, after a backup, at the row's place even when the options
// now write addresses in another form; the list and the search stay as they were.
TEST_F(MainWindowListMenuTest, ChangeValueWritesTheSavegameAfterABackup) {
    searchDownToThreeRows();
    state.showAddressAs = ShowAddressAs::kHexadecimal;
    const std::vector<std::int32_t> candidates = state.candidateOffsets.positions();
    const std::vector<std::uint8_t> lastRead(state.currentImage.bytes().begin(),
                                             state.currentImage.bytes().end());

    whenADialogOpens([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmChangeValue");
        EXPECT_EQ(dialogControl<QLabel>(dialog, "lblAddress")->text(), kFirstRow[0]);
        EXPECT_EQ(dialogControl<QLabel>(dialog, "lblCurrentValue")->text(), "200  (0xC8)");
        QTest::keyClicks(dialogControl(dialog, "txtValue"), "250");
        clickIn(dialog, "cmdOK");
    });
    rightClickRow(0);
    choose("mnuChangeValue");
    ASSERT_TRUE(dialogStepRan());

    std::vector<std::uint8_t> changed = savegame;
    changed[100] = 250;
    EXPECT_EQ(readAll(path), changed);
    ASSERT_EQ(ui.shown().size(), 1U);
    EXPECT_EQ(ui.shown()[0].request.icon, MessageIcon::Information);
    const std::string said = ui.shown()[0].request.text;
    const std::string start =
        "Changed 00000101 from C8 to FA in " + path + ".\r\nThe original is kept as ";
    ASSERT_TRUE(said.starts_with(start) && said.ends_with(".")) << said;
    const fs::path backup = said.substr(start.size(), said.size() - start.size() - 1);
    EXPECT_EQ(backup.parent_path(), folder.path());
    EXPECT_THAT(backup.filename().string(),
                ::testing::AllOf(::testing::StartsWith("game.sav."), ::testing::EndsWith(".bak")));
    EXPECT_EQ(readAll(backup.string()), savegame);
    EXPECT_EQ(filesInFolder(), 2);

    EXPECT_THAT(listedRows(), ElementsAre(kFirstRow, kSecondRow, kThirdRow));
    EXPECT_EQ(panel(2), "3 found(s)");
    EXPECT_EQ(state.candidateOffsets.positions(), candidates);
    std::vector<std::uint8_t> written = lastRead;
    written[100] = 250;
    EXPECT_TRUE(std::ranges::equal(state.currentImage.bytes(), written));
    EXPECT_TRUE(std::ranges::equal(state.previousImage.bytes(), written));

    // Undo takes back the pass, not the change. The game then lowers the value from the 250
    // written to 240: "<" and the previous value keep the place, compared with 250 rather than
    // the 200 it replaced.
    rightClickRow(0);
    choose("mnuUndo");
    EXPECT_EQ(state.candidateOffsets.count(), 2000);
    EXPECT_EQ(state.previousImage.byteAt(101), 250);
    savegame[100] = 240;
    writeSavegame(savegame);
    click("optLessThan");
    search();
    EXPECT_EQ(state.candidateOffsets.positions(), std::vector<std::int32_t>{101});
}

// A value that is refused, or a savegame that cannot be changed, leaves the file as it was and
// no backup beside it.
TEST_F(MainWindowListMenuTest, ChangeValueThatFailsLeavesTheSavegameUntouched) {
    struct Case {
        const char* name;
        const char* typed;
        bool savegameGone;
        const char* said;
    };
    const Case cases[] = {
        {"out of range", "300", false, "outside the range of a 1-byte unsigned number"},
        {"savegame gone", "5", true, "File not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfresh();
        searchDownToThreeRows();
        if (c.savegameGone) {
            fs::remove(path);
        }
        const std::ptrdiff_t filesBefore = filesInFolder();

        whenADialogOpens([&c](QDialog& dialog) {
            QTest::keyClicks(dialogControl(dialog, "txtValue"), c.typed);
            clickIn(dialog, "cmdOK");
            EXPECT_TRUE(dialog.isVisible());
            clickIn(dialog, "cmdCancel");
        });
        rightClickRow(2);
        choose("mnuChangeValue");
        ASSERT_TRUE(dialogStepRan());

        ASSERT_EQ(ui.shown().size(), 1U);
        EXPECT_THAT(ui.shown()[0].request.text, HasSubstr(c.said));
        EXPECT_EQ(ui.shown()[0].request.icon, MessageIcon::Critical);
        EXPECT_EQ(filesInFolder(), filesBefore);
        if (!c.savegameGone) {
            EXPECT_EQ(readAll(path), savegame);
        }
    }
}

// The read before is the one the last pass compared with, kept around the rows it listed.
// Undo brings back rows that pass did not list: around those, only the last read is known.
TEST_F(MainWindowListMenuTest, ShowBytesAroundShowsTheReadBeforeWhereItIsKept) {
    struct Case {
        const char* name;
        std::function<void()> before;
        int row;
        const char* title;
        // The value's cell: its row and column in the tables, and what each read holds there.
        int cellRow;
        int cellColumn;
        QString lastRead;
        QString readBefore;
        bool kept;
    };
    const auto passTakenBack = [this] { takeBackAOneRowPass(); };
    const Case cases[] = {
        {"a row of the last pass", [] {}, 1, "Bytes Around 00000096", 7, 6, kSecondRow[1],
         kSecondRow[2], true},
        {"a row of the pass taken back", passTakenBack, 0, "Bytes Around 00000064", 6, 4, "01",
         kFirstRow[1], true},
        {"a row only the pass before listed", passTakenBack, 1, "Bytes Around 00000096", 7, 6,
         kSecondRow[1], kSecondRow[1], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfresh();
        searchDownToThreeRows();
        c.before();
        state.showAddressAs = ShowAddressAs::kHexadecimal;
        whenADialogOpens([&c](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "frmBytesAround");
            EXPECT_EQ(dialog.windowTitle(), c.title);
            const auto* lastRead = dialogControl<QTableWidget>(dialog, "grdLastRead");
            const auto* readBefore = dialogControl<QTableWidget>(dialog, "grdReadBefore");
            const QTableWidgetItem* value = lastRead->item(c.cellRow, c.cellColumn);
            EXPECT_EQ(value->text(), c.lastRead);
            EXPECT_EQ(readBefore->item(c.cellRow, c.cellColumn)->text(), c.readBefore);
            EXPECT_NE(value->background().style(), Qt::NoBrush);
            EXPECT_EQ(lastRead->item(c.cellRow, c.cellColumn + 1)->background().style(),
                      Qt::NoBrush);
            // The value changed between the reads; only a kept read before can show it.
            EXPECT_EQ(value->font().bold(), c.kept);
            const auto* notKept = dialog.findChild<QLabel*>(QStringLiteral("lblNotKept"));
            EXPECT_EQ(notKept != nullptr, !c.kept);
            if (notKept != nullptr) {
                EXPECT_EQ(notKept->text().toStdString(), messages::kReadBeforeNotKept);
            }
            clickIn(dialog, "cmdOK");
        });
        rightClickRow(c.row);
        choose("mnuBytesAround");
        EXPECT_TRUE(dialogStepRan());
    }
}

// Undo, from the menu or with Ctrl+Z wherever the focus is but the value box, shows what the
// list showed before the pass: its rows with their values, or none when more than 1000 places
// were left, its count, and the size and type buttons that could be chosen.
TEST_F(MainWindowListMenuTest, UndoShowsTheListCountAndButtonsAsBeforeThePass) {
    struct Case {
        const char* name;
        int passes;
        std::function<void()> undo;
    };
    const auto fromTheMenu = [this] {
        rightClickRow(0);
        choose("mnuUndo");
    };
    const auto ctrlZOn = [this](const char* focus) {
        return [this, focus] {
            activate(window());
            control(focus)->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Z, Qt::ControlModifier);
        };
    };
    const Case cases[] = {
        {"the first pass, from the menu", 1, fromTheMenu},
        {"the second pass, from the menu", 2, fromTheMenu},
        {"Ctrl+Z in the list", 2, ctrlZOn("lstAddress")},
        {"Ctrl+Z on a button", 1, ctrlZOn("cmdSearch")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfresh();
        // The value 7 lies at 8 places, of which each pass after the first loses one.
        savegame = countingBytes(2000);
        pickSavegame(writeSavegame(savegame));
        click("optEnteredValue");
        QTest::keyClicks(control("txtValue"), "7");
        std::vector<bool> enabledBefore;
        std::vector<Row> rowsBefore;
        QString countBefore;
        for (int pass = 1; pass <= c.passes; ++pass) {
            enabledBefore.clear();
            for (const char* name : kSearchControls) {
                enabledBefore.push_back(enabled(name));
            }
            rowsBefore = listedRows();
            countBefore = panel(2);
            search();
            savegame.at(static_cast<std::size_t>(7 + 256 * pass)) = 0;
            writeSavegame(savegame);
        }
        ASSERT_NE(listedRows(), rowsBefore);
        ASSERT_FALSE(enabled("opt2Bytes"));

        c.undo();

        EXPECT_EQ(listedRows(), rowsBefore);
        EXPECT_EQ(panel(2), countBefore);
        for (std::size_t i = 0; i < kSearchControls.size(); ++i) {
            EXPECT_EQ(enabled(kSearchControls.at(i)), enabledBefore.at(i)) << kSearchControls.at(i);
        }
    }
}

// In the value box, Ctrl+Z takes back the typing, as in any text box, and the search stays.
TEST_F(MainWindowListMenuTest, CtrlZInTheValueBoxUndoesTheTyping) {
    searchDownToThreeRows();
    click("optEnteredValue");
    activate(window());
    control("txtValue")->setFocus(Qt::TabFocusReason);
    control<QLineEdit>("txtValue")->setText(QStringLiteral("1"));
    QTest::keyClicks(control("txtValue"), "2");
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("txtValue")->text(), "1");
    EXPECT_EQ(listedRows().size(), 3U);
    EXPECT_TRUE(session.undoPoint.has_value());
}

// Undo takes back the last pass, the fresh start after a pass that kept nothing included, and
// only that one: a second Undo finds nothing to take back.
TEST_F(MainWindowListMenuTest, UndoTakesBackOnePass) {
    searchDownToThreeRows();
    search();
    ASSERT_TRUE(listedRows().empty());
    activate(window());
    list()->setFocus(Qt::TabFocusReason);

    const std::vector<QString> threeRows{kFirstRow[0], kSecondRow[0], kThirdRow[0]};
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listedAddresses(), threeRows);
    EXPECT_EQ(panel(2), "3 found(s)");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listedAddresses(), threeRows);
    EXPECT_EQ(panel(2), "3 found(s)");
    rightClickRow(0);
    EXPECT_FALSE(control<QAction>("mnuUndo")->isEnabled());
}

}  // namespace
}  // namespace trovelight::testing
