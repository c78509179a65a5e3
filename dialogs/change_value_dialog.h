// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/qt/ui_services.h"
#include "search/result_rows.h"
#include "search/value_encoding.h"

namespace trovelight {

// What the caller made of a new value: the message to show, and whether the savegame was
// changed. A change closes the dialog; otherwise it stays up for another try or Cancel.
struct ChangeOutcome {
    MessageRequest message;
    bool changed = false;
};

// frmChangeValue: a new value for one row of the result list. The value box takes the keys of
// every number a value may be written from, a sign included. OK turns the text into the bytes of
// the search's size, signedness, kind and byte order, and hands them to the caller, who writes
// them; a value that does not fit is refused with a message, never cut to fit.
class ChangeValueDialog final : public QDialog {
    Q_OBJECT

public:
    using Change = std::function<ChangeOutcome(std::span<const std::uint8_t> bytes)>;

    ChangeValueDialog(QWidget* owner, const ResultRow& row, const ValueLayout& layout,
                      UiServices& ui, Change change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(const ResultRow& row);
    void txtValue_KeyPress(char16_t& key);
    void cmdOK_Click();

    ValueLayout m_layout;
    UiServices& m_ui;
    Change m_change;

    QLabel* lblAddressCaption = nullptr;
    QLabel* lblAddress = nullptr;
    QLabel* lblCurrentValueCaption = nullptr;
    QLabel* lblCurrentValue = nullptr;
    QLabel* lblValueCaption = nullptr;
    QLineEdit* txtValue = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace trovelight
