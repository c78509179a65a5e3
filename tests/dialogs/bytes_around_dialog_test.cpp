// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/bytes_around_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <utility>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "search/setting_codes.h"
#include "texts/messages.h"

namespace trovelight::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Cells = std::vector<std::pair<int, int>>;

// Byte i holds i mod 256, so each cell's text gives away its offset.
Snapshot counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return Snapshot::fromBytes(bytes);
}

// The read before as a pass keeps it, around the value.
BytesAround around(const Snapshot& lastRead, const Snapshot& readBefore, std::int32_t position,
                   std::int16_t valueSize, std::int16_t showAddressAs) {
    // The read before is cut to the stretch around the value with readBeforeAround, measured
    // against the length of the last read.
    return {lastRead, readBeforeAround(readBefore, position, valueSize, lastRead.length()),
            position, valueSize, showAddressAs};
}

class BytesAroundDialogTest : public DialogTest {
protected:
    static QTableWidget* lastRead(const QDialog& dialog) {
        return control<QTableWidget>(dialog, "grdLastRead");
    }
    static QTableWidget* readBefore(const QDialog& dialog) {
        return control<QTableWidget>(dialog, "grdReadBefore");
    }
    static QString cell(const QTableWidget& table, int row, int column) {
        const QTableWidgetItem* item = table.item(row, column);
        // A missing item reads as "(none)", so it cannot be confused with a cell whose text is
        // empty.
        return item == nullptr ? QStringLiteral("(none)") : item->text();
    }
    // The row and column of every cell that shows a mark: the value's background, or the
    // colour of a byte that differs between the reads.
    static Cells valueCells(const QTableWidget& table) {
        return cellsWhere(table, [](const QTableWidgetItem& item) {
            return item.background().style() != Qt::NoBrush;
        });
    }
    static Cells differingCells(const QTableWidget& table) {
        return cellsWhere(table, [](const QTableWidgetItem& item) {
            // A changed byte is marked by both a coloured foreground and a bold font.
            return item.foreground().style() != Qt::NoBrush && item.font().bold();
        });
    }

private:
    template <typename Test>
    static Cells cellsWhere(const QTableWidget& table, Test test) {
        Cells cells;
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int column = 0; column < table.columnCount(); ++column) {
                if (test(*table.item(row, column))) {
                    cells.emplace_back(row, column);
                }
            }
        }
        return cells;
    }
};

// The value's row stands eighth where the file lets it; the addresses are in the chosen form.
TEST_F(BytesAroundDialogTest, ShowsSixteenRowsAroundTheValueWithTheirAddresses) {
    struct Case {
        const char* name;
        std::size_t length;
        std::int32_t position;
        std::int16_t showAddressAs;
        int rows;
        const char* firstAddress;
        int valueRow;
        const char* lastColumn;
    };
    // Middle: position 513 is offset 512 (row 32), and 7 rows earlier starts at offset 400, shown
    // as 401. End: 1024 bytes are 64 rows, so the last 16 start at 768 and offset 1019 sits on row
    // 15. Hex: offset 0x800 is row 0x80, and 7 earlier gives 0x790. Small: 40 bytes need 3 rows.
    const Case cases[] = {
        {"middle of the file", 1024, 513, ShowAddressAs::kDecimalFrom1, 16, "00000401", 7, "15"},
        {"start of the file", 1024, 5, ShowAddressAs::kHexadecimal, 16, "00000000", 0, "F"},
        {"end of the file", 1024, 1020, ShowAddressAs::kDecimalFrom0, 16, "00000768", 15, "15"},
        {"hexadecimal rows", 4096, 0x801, ShowAddressAs::kHexadecimal, 16, "00000790", 7, "F"},
        {"small file", 40, 30, ShowAddressAs::kHexadecimal, 3, "00000000", 1, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot read = counting(c.length);
        BytesAroundDialog dialog(&owner, around(read, read, c.position, 1, c.showAddressAs));
        for (const QTableWidget* table : {lastRead(dialog), readBefore(dialog)}) {
            ASSERT_EQ(table->rowCount(), c.rows);
            EXPECT_EQ(table->columnCount(), 16);
            EXPECT_EQ(table->verticalHeaderItem(0)->text(), c.firstAddress);
            EXPECT_EQ(table->horizontalHeaderItem(15)->text(), c.lastColumn);
            // The value's column comes from its position counted from 1. For example, position 30
            // gives (30−1)%16 = 13.
            EXPECT_EQ(valueCells(*table), (Cells{{c.valueRow, (c.position - 1) % 16}}));
        }
    }
}

TEST_F(BytesAroundDialogTest, TheTitleNamesTheValuesAddress) {
    const Snapshot read = counting(64);
    const BytesAroundDialog dialog(&owner, around(read, read, 42, 2, ShowAddressAs::kHexadecimal));
    // Position 42 counted from 1 is offset 41, which shows as 00000029 in hexadecimal, where
    // addresses count from 0.
    EXPECT_EQ(dialog.windowTitle(), "Bytes Around 00000029");
}

TEST_F(BytesAroundDialogTest, MarksEveryByteOfTheValueInBothReads) {
    const Snapshot read = counting(64);
    // Four bytes from the fifteenth: the value runs on into the second row.
    const BytesAroundDialog dialog(&owner, around(read, read, 15, 4, ShowAddressAs::kDecimalFrom1));
    for (const QTableWidget* table : {lastRead(dialog), readBefore(dialog)}) {
        EXPECT_EQ(valueCells(*table), (Cells{{0, 14}, {0, 15}, {1, 0}, {1, 1}}));
        // Position 15 is offset 14, so the cell shows 0E. Both sides come from the same read, so
        // no byte is marked as changed.
        EXPECT_EQ(cell(*table, 0, 14), "0E");
        EXPECT_TRUE(differingCells(*table).empty());
    }
}

TEST_F(BytesAroundDialogTest, MarksTheBytesThatDifferBetweenTheReads) {
    Bytes before(64);
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(i);
    }
    before[3] = 0xAB;
    before[40] = 0xCD;
    const BytesAroundDialog dialog(&owner, around(counting(64), Snapshot::fromBytes(before), 1, 1,
                                                  ShowAddressAs::kDecimalFrom1));
    for (const QTableWidget* table : {lastRead(dialog), readBefore(dialog)}) {
        // Offset 3 sits at row 0, column 3, and offset 40 at row 2, column 8. The change is marked
        // in both tables.
        EXPECT_EQ(differingCells(*table), (Cells{{0, 3}, {2, 8}}));
    }
    EXPECT_EQ(cell(*lastRead(dialog), 0, 3), "03");
    EXPECT_EQ(cell(*readBefore(dialog), 0, 3), "AB");
    EXPECT_EQ(cell(*lastRead(dialog), 2, 8), "28");
    EXPECT_EQ(cell(*readBefore(dialog), 2, 8), "CD");
}

// The file grew or shrank between the reads: past the end of a read there is nothing to show,
// and the bytes only the other read has differ.
TEST_F(BytesAroundDialogTest, ShowsNothingPastTheEndOfTheShorterRead) {
    const BytesAroundDialog dialog(
        &owner, around(counting(20), counting(24), 2, 1, ShowAddressAs::kDecimalFrom1));
    // The 20-byte read fills two rows. Its cell at row 1, column 3 is offset 19, shown as 13, and
    // the next cell is empty.
    ASSERT_EQ(lastRead(dialog)->rowCount(), 2);
    EXPECT_EQ(cell(*lastRead(dialog), 1, 3), "13");
    EXPECT_EQ(cell(*lastRead(dialog), 1, 4), "");
    EXPECT_EQ(cell(*readBefore(dialog), 1, 7), "17");
    EXPECT_EQ(cell(*readBefore(dialog), 1, 8), "");
    EXPECT_TRUE(differingCells(*lastRead(dialog)).empty());
    // Only offsets 20 to 23, which exist only in the 24-byte read before, are marked as changed.
    EXPECT_EQ(differingCells(*readBefore(dialog)), (Cells{{1, 4}, {1, 5}, {1, 6}, {1, 7}}));
}

// Without the read before, the last read stands on both sides and nothing is marked as changed.
TEST_F(BytesAroundDialogTest, SaysWhenTheReadBeforeIsNotKept) {
    const Snapshot read = counting(64);
    const BytesAroundDialog notKept(&owner,
                                    {read, std::nullopt, 20, 1, ShowAddressAs::kDecimalFrom1});
    // Position 20 is offset 19, so the value sits at row 1, column 3 of the 4 rows that 64 bytes
    // fill.
    ASSERT_EQ(readBefore(notKept)->rowCount(), 4);
    EXPECT_EQ(cell(*readBefore(notKept), 1, 3), "13");
    EXPECT_EQ(valueCells(*readBefore(notKept)), (Cells{{1, 3}}));
    EXPECT_TRUE(differingCells(*lastRead(notKept)).empty());
    EXPECT_TRUE(differingCells(*readBefore(notKept)).empty());
    const auto* said = control<QLabel>(notKept, "lblNotKept");
    EXPECT_EQ(said->text().toStdString(), messages::kReadBeforeNotKept);

    const BytesAroundDialog kept(&owner, around(read, read, 20, 1, ShowAddressAs::kDecimalFrom1));
    // The notice label exists only when no read before was given.
    EXPECT_EQ(kept.findChild<QLabel*>(QStringLiteral("lblNotKept")), nullptr);
}

TEST_F(BytesAroundDialogTest, EveryRowAndColumnShowsWithoutScrolling) {
    const Snapshot read = counting(1024);
    BytesAroundDialog dialog(&owner, around(read, read, 500, 4, ShowAddressAs::kHexadecimal));
    // The dialog is shown so that the tables get laid out and their viewports take their real
    // sizes.
    dialog.show();
    for (const QTableWidget* table : {lastRead(dialog), readBefore(dialog)}) {
        const QRect shown = table->viewport()->rect();
        EXPECT_LE(table->horizontalHeader()->length(), shown.width());
        EXPECT_LE(table->verticalHeader()->length(), shown.height());
    }
    // Both tables must have rows of the same height so that their lines stay level side by side.
    EXPECT_EQ(lastRead(dialog)->verticalHeader()->length(),
              readBefore(dialog)->verticalHeader()->length());
}

}  // namespace
}  // namespace trovelight::testing
