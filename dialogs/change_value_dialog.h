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
#include <string>

#include "platform/qt/ui_services.h"
#include "search/result_rows.h"
#include "search/value_encoding.h"

namespace trovelight {

// The place whose value is changed: its address as the list shows it, and the bits of the value
// it holds in the last read, as readValueBits gives them.
struct ChangedPlace {
    std::string address;
    std::uint64_t currentBits = 0;
};

// What the caller made of a new value: the message to show, and whether the savegame was
// changed. A change closes the dialog; otherwise it stays up for another try or Cancel.
struct ChangeOutcome {
    MessageRequest message;
    bool changed = false;
};

// frmChangeValue: a new value for one row of the result list. It shows the current value in
// decimal and in hexadecimal whatever form the list has, and under the value box the rule the box
// is read by. The value box takes the keys of every number a value may be written from, a sign
// included. OK turns the text into the bytes of
// the search's size, signedness, kind and byte order, and hands them to the caller, who writes
// them; a value that does not fit is refused with a message, never cut to fit.
class ChangeValueDialog final : public QDialog {
    Q_OBJECT

public:
    using Change = std::function<ChangeOutcome(std::span<const std::uint8_t> bytes)>;

    ChangeValueDialog(QWidget* owner, const ChangedPlace& changed, const ValueLayout& layout,
                      UiServices& ui, Change change);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(const ChangedPlace& changed);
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
    QLabel* lblValueRule = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace trovelight
