// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/bytes_around_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <algorithm>

#include "platform/qt/qt_form_layout.h"
#include "search/result_rows.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

// Light yellow behind the value's bytes; the legend's swatch calls the same function, so it
// matches the cells.
QColor valueBackground() {
    return {255, 255, 128};
}

// Dark red for bytes that differ between the reads; the legend's bold FF sample uses it too.
QColor differenceColour() {
    return {192, 0, 0};
}

// Courier New has the metrics of Liberation Mono, which a Linux system offers in its place.
QFont fixedFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    // If neither family is installed, the monospace hint still asks Qt for a fixed-pitch face.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(9);
    return font;
}

// Two uppercase hexadecimal digits, zero-padded: 10 gives "0A", 255 gives "FF".
QString byteText(std::uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

BytesAroundDialog::BytesAroundDialog(QWidget* owner, const BytesAround& around) : QDialog(owner) {
    // CustomizeWindowHint drops the default buttons, so the dialog keeps a title, system menu and
    // close button but cannot be minimised or maximised.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildLayout(around);
    connect(cmdOK, &QPushButton::clicked, this, &BytesAroundDialog::accept);
}

void BytesAroundDialog::buildLayout(const BytesAround& around) {
    setObjectName(QStringLiteral("frmBytesAround"));
    setWindowTitle(QStringLiteral("Bytes Around ") +
                   QString::fromStdString(addressText(around.position, around.showAddressAs)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/savegame.svg")));
    setFont(dialogFont(false));

    // The rows are the same on both sides: their addresses once, on the left.
    const ReadExcerpt lastRead = excerptOf(
        around.lastRead,
        rowsAround(around.position, around.valueSize, around.lastRead.length(),
                   around.readBefore ? around.readBefore->readLength : around.lastRead.length()));
    // Without a read before, the last read stands on both sides and is compared with itself, so no
    // byte is marked as differing.
    const ReadExcerpt& readBefore = around.readBefore ? *around.readBefore : lastRead;
    // Each table is compared with the other side; only the left one shows the row addresses.
    grdLastRead = byteTable("grdLastRead", around, lastRead, readBefore, true);
    grdReadBefore = byteTable("grdReadBefore", around, readBefore, lastRead, false);

    lblLastRead = place(new QLabel(QStringLiteral("Last read"), this), "lblLastRead", {});
    // byteTable has already fixed the address column's width, so indenting by it puts the caption
    // over the first byte column.
    lblLastRead->setIndent(grdLastRead->verticalHeader()->width());
    lblReadBefore = place(new QLabel(QStringLiteral("Read before"), this), "lblReadBefore", {});
    lblLastRead->setFont(dialogFont(true));
    lblReadBefore->setFont(dialogFont(true));

    lblLegend = place(new QLabel(this), "lblLegend", {});
    lblLegend->setTextFormat(Qt::RichText);
    lblLegend->setText(
        QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> the "
                       "value's bytes &nbsp;&nbsp;&nbsp; <b style=\"color:%2\">FF</b> a byte that "
                       "differs between the two reads")
            .arg(valueBackground().name(), differenceColour().name()));

    // The button keeps the size of its twips rectangle, so the grid aligns it right instead of
    // stretching it.
    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", twipsRect(0, 0, 1290, 345));
    cmdOK->setFixedSize(cmdOK->size());
    cmdOK->setDefault(true);
    cmdOK->setFocus();

    auto* grid = new QGridLayout(this);
    // The dialog takes the layout's size and cannot be resized; the tables have fixed sizes too,
    // so nothing stretches.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(lblLastRead, 0, 0);
    grid->addWidget(lblReadBefore, 0, 1);
    grid->addWidget(grdLastRead, 1, 0);
    grid->addWidget(grdReadBefore, 1, 1);
    // The rows below the tables shift when the note is added: with a read before, the legend is
    // row 2 and OK row 3; without it, the note takes row 2, the legend 3 and OK 4.
    int row = 2;
    if (!around.readBefore) {
        lblNotKept = place(new QLabel(QString::fromUtf8(messages::kReadBeforeNotKept), this),
                           "lblNotKept", {});
        grid->addWidget(lblNotKept, row++, 0, 1, 2);
    }
    grid->addWidget(lblLegend, row++, 0, 1, 2);
    grid->addWidget(cmdOK, row, 0, 1, 2, Qt::AlignRight);
}

QTableWidget* BytesAroundDialog::byteTable(const char* name, const BytesAround& around,
                                           const ReadExcerpt& shown, const ReadExcerpt& other,
                                           bool withAddresses) {
    const RowsAround rows = shown.rows;
    auto* table = place(new QTableWidget(rows.count, kBytesAroundPerRow, this), name, {});
    table->setFont(fixedFont());
    // Read-only, unselectable and out of the focus chain; the scroll bars stay off because the
    // table is sized below to fit.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Column headings follow the address form: 0 to F in hexadecimal, 0 to 15 in decimal, with 16
    // columns.
    const bool hexadecimal = around.showAddressAs == ShowAddressAs::kHexadecimal;
    QStringList columns;
    for (int column = 0; column < kBytesAroundPerRow; ++column) {
        columns << QString::number(column, hexadecimal ? 16 : 10).toUpper();
    }
    table->setHorizontalHeaderLabels(columns);

    QFont differing = table->font();
    differing.setBold(true);
    QStringList addresses;
    for (int row = 0; row < rows.count; ++row) {
        // rows.first is a row index from 0, and addresses count from 1: with 16 bytes a row,
        // rows.first 3 and row 0 give 3*16+1 = 49, so that row holds positions 49 to 64.
        const std::int64_t rowStart = (rows.first + row) * kBytesAroundPerRow + 1;
        addresses << QString::fromStdString(
            addressText(static_cast<std::int32_t>(rowStart), around.showAddressAs));
        for (int column = 0; column < kBytesAroundPerRow; ++column) {
            const std::int64_t position = rowStart + column;
            const std::optional<std::uint8_t> byte = shown.byteAt(position);
            // A position the read holds no byte for gets a blank cell.
            auto* cell = new QTableWidgetItem(byte ? byteText(*byte) : QString());
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setTextAlignment(Qt::AlignCenter);
            // The value's span: position 50 with valueSize 4 marks positions 50 to 53.
            if (position >= around.position && position < around.position + around.valueSize) {
                cell->setBackground(valueBackground());
            }
            // Blank cells are never marked; a byte held here but absent on the other side compares
            // unequal to the empty optional, so it is marked.
            if (byte && byte != other.byteAt(position)) {
                cell->setForeground(differenceColour());
                cell->setFont(differing);
            }
            table->setItem(row, column, cell);
        }
    }
    table->setVerticalHeaderLabels(addresses);

    // Every byte shows whole, in columns of one width, with no room to scroll.
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // A minimum of 0 lets the sections shrink below the style's default minimum to fit their
        // contents.
        header->setMinimumSectionSize(0);
    }
    // Each column is sized to its contents, then all are set to the widest, so every column has
    // one width.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    int columnWidth = 0;
    for (int column = 0; column < kBytesAroundPerRow; ++column) {
        columnWidth = std::max(columnWidth, table->columnWidth(column));
    }
    for (int column = 0; column < kBytesAroundPerRow; ++column) {
        table->setColumnWidth(column, columnWidth);
    }
    QHeaderView* rowHeader = table->verticalHeader();
    // The right table hides its address column and gives it no width, so its bytes start at its
    // left edge.
    rowHeader->setVisible(withAddresses);
    const int addressWidth = withAddresses ? rowHeader->sizeHint().width() : 0;
    rowHeader->setFixedWidth(addressWidth);
    const int frame = 2 * table->frameWidth();
    // The outer size is exactly the headers, columns and rows plus the frame on both sides, so
    // every cell shows with no need to scroll.
    table->setFixedSize(
        addressWidth + table->horizontalHeader()->length() + frame,
        table->horizontalHeader()->sizeHint().height() + rowHeader->length() + frame);
    return table;
}

}  // namespace trovelight
