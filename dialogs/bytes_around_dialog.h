// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <cstdint>
#include <optional>

#include "search/bytes_before.h"
#include "search/setting_codes.h"
#include "search/snapshot.h"

namespace trovelight {

// The bytes around a value, as two reads of the savegame hold them. The read before is only
// known around some places; where it is not, the last read stands on both sides.
struct BytesAround {
    Snapshot lastRead;
    std::optional<ReadExcerpt> readBefore;
    // The value's first byte, counted from 1, and its number of bytes.
    std::int32_t position = 1;
    std::int16_t valueSize = 1;
    std::int16_t showAddressAs = ShowAddressAs::kDecimalFrom1;
};

// frmBytesAround: a read-only view of the 256 bytes around a value, 16 to a row, the last read
// beside the read before. The value's bytes are marked, and so are the bytes that differ
// between the two reads.
class BytesAroundDialog final : public QDialog {
    Q_OBJECT

public:
    BytesAroundDialog(QWidget* owner, const BytesAround& around);

private:
    void buildLayout(const BytesAround& around);
    QTableWidget* byteTable(const char* name, const BytesAround& around, const ReadExcerpt& shown,
                            const ReadExcerpt& other, bool withAddresses);

    QLabel* lblLastRead = nullptr;
    QLabel* lblReadBefore = nullptr;
    QTableWidget* grdLastRead = nullptr;
    QTableWidget* grdReadBefore = nullptr;
    // Only when the read before is not known around the value.
    QLabel* lblNotKept = nullptr;
    QLabel* lblLegend = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace trovelight
