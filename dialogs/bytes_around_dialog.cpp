// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/bytes_around_dialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <algorithm>

#include "platform/qt_form_layout.h"
#include "search/result_rows.h"

namespace trovelight {
namespace {

constexpr int kBytesPerRow = BytesAroundDialog::kBytesPerRow;
constexpr int kRows = BytesAroundDialog::kRows;

QColor valueBackground() {
    return {255, 255, 128};
}

QColor differenceColour() {
    return {192, 0, 0};
}

// Courier New has the metrics of Liberation Mono, which a Linux system offers in its place.
QFont fixedFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(9);
    return font;
}

// The rows shown: the value's row eighth of sixteen, as near the middle as the ends of the
// file allow, and no row past the end of the longer read unless the value lies there.
struct ShownRows {
    std::int64_t first;
    int count;
};

ShownRows shownRows(const BytesAround& around) {
    const std::int64_t valueEnd = std::int64_t{around.position} - 1 + around.valueSize;
    const std::int64_t length = std::max({std::int64_t{around.lastRead.length()},
                                          std::int64_t{around.readBefore.length()}, valueEnd});
    const std::int64_t total = (length + kBytesPerRow - 1) / kBytesPerRow;
    const std::int64_t valueRow = (std::int64_t{around.position} - 1) / kBytesPerRow;
    const std::int64_t first = std::clamp<std::int64_t>(valueRow - (kRows / 2 - 1), 0,
                                                        std::max<std::int64_t>(0, total - kRows));
    return {first, static_cast<int>(std::min<std::int64_t>(total, kRows))};
}

QString byteText(std::uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

BytesAroundDialog::BytesAroundDialog(QWidget* owner, const BytesAround& around) : QDialog(owner) {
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
    grdLastRead = byteTable("grdLastRead", around, around.lastRead, around.readBefore, true);
    grdReadBefore = byteTable("grdReadBefore", around, around.readBefore, around.lastRead, false);

    lblLastRead = place(new QLabel(QStringLiteral("Last read"), this), "lblLastRead", {});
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

    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", twipsRect(0, 0, 1290, 345));
    cmdOK->setFixedSize(cmdOK->size());
    cmdOK->setDefault(true);
    cmdOK->setFocus();

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(lblLastRead, 0, 0);
    grid->addWidget(lblReadBefore, 0, 1);
    grid->addWidget(grdLastRead, 1, 0);
    grid->addWidget(grdReadBefore, 1, 1);
    grid->addWidget(lblLegend, 2, 0, 1, 2);
    grid->addWidget(cmdOK, 3, 0, 1, 2, Qt::AlignRight);
}

QTableWidget* BytesAroundDialog::byteTable(const char* name, const BytesAround& around,
                                           const Snapshot& shown, const Snapshot& other,
                                           bool withAddresses) {
    const ShownRows rows = shownRows(around);
    auto* table = place(new QTableWidget(rows.count, kBytesPerRow, this), name, {});
    table->setFont(fixedFont());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const bool hexadecimal = around.showAddressAs == ShowAddressAs::kHexadecimal;
    QStringList columns;
    for (int column = 0; column < kBytesPerRow; ++column) {
        columns << QString::number(column, hexadecimal ? 16 : 10).toUpper();
    }
    table->setHorizontalHeaderLabels(columns);

    QFont differing = table->font();
    differing.setBold(true);
    QStringList addresses;
    for (int row = 0; row < rows.count; ++row) {
        const std::int64_t rowStart = (rows.first + row) * kBytesPerRow + 1;
        addresses << QString::fromStdString(
            addressText(static_cast<std::int32_t>(rowStart), around.showAddressAs));
        for (int column = 0; column < kBytesPerRow; ++column) {
            const std::int64_t position = rowStart + column;
            const bool present = position <= shown.length();
            auto* cell =
                new QTableWidgetItem(present ? byteText(shown.byteAt(position)) : QString());
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setTextAlignment(Qt::AlignCenter);
            if (position >= around.position && position < around.position + around.valueSize) {
                cell->setBackground(valueBackground());
            }
            if (present &&
                (position > other.length() || shown.byteAt(position) != other.byteAt(position))) {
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
        header->setMinimumSectionSize(0);
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    int columnWidth = 0;
    for (int column = 0; column < kBytesPerRow; ++column) {
        columnWidth = std::max(columnWidth, table->columnWidth(column));
    }
    for (int column = 0; column < kBytesPerRow; ++column) {
        table->setColumnWidth(column, columnWidth);
    }
    QHeaderView* rowHeader = table->verticalHeader();
    rowHeader->setVisible(withAddresses);
    const int addressWidth = withAddresses ? rowHeader->sizeHint().width() : 0;
    rowHeader->setFixedWidth(addressWidth);
    const int frame = 2 * table->frameWidth();
    table->setFixedSize(
        addressWidth + table->horizontalHeader()->length() + frame,
        table->horizontalHeader()->sizeHint().height() + rowHeader->length() + frame);
    return table;
}

}  // namespace trovelight
