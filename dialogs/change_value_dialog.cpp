// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/change_value_dialog.h"

#include <QIcon>

#include "platform/qt/qt_form_layout.h"
#include "platform/qt/qt_key_press.h"
#include "search/value_entry.h"
#include "texts/messages.h"
#include "texts/outcome_texts.h"

namespace trovelight {
namespace {

// Places a label at geometry with the given font; its alignment stays the label's default.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
              const QFont& font) {
    auto* shown = place(new QLabel(text, parent), name, geometry);
    shown->setFont(font);
    return shown;
}

// The value in both forms the dialog's box takes, decimal first: the list shows only one of
// them, and the box reads "10" as ten whatever the list shows.
QString bothForms(std::uint64_t bits, const ValueLayout& layout) {
    // The value is read with the layout's size, type, number kind and byte order, so both texts
    // come from the same bits.
    const ValueShape shape{layout.dataSize, layout.dataType, layout.numberKind, layout.byteOrder};
    // The result reads as the decimal text, two spaces, then "(0x", the hexadecimal text and ")",
    // whatever form the result list is set to.
    return QString::fromStdString(valueText(bits, shape, ShowValuesAs::kDecimal) + "  (0x" +
                                  valueText(bits, shape, ShowValuesAs::kHexadecimal) + ")");
}

}  // namespace

// The Change is moved in and kept for OK; the box's key presses go through eventFilter, and Cancel
// rejects without calling it.
ChangeValueDialog::ChangeValueDialog(QWidget* owner, const ChangedPlace& changed,
                                     const ValueLayout& layout, UiServices& ui, Change change)
    : QDialog(owner), m_layout(layout), m_ui(ui), m_change(std::move(change)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildLayout(changed);
    txtValue->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &ChangeValueDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ChangeValueDialog::reject);
}

void ChangeValueDialog::buildLayout(const ChangedPlace& changed) {
    setObjectName(QStringLiteral("frmChangeValue"));
    setWindowTitle(QStringLiteral("Change Value"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/savegame.svg")));
    setFont(dialogFont(false));
    setFixedSize(twipsRect(0, 0, 4320, 2385).size());

    const QFont caption = dialogFont(false);
    lblAddressCaption = label(this, "lblAddressCaption", QStringLiteral("Address:"),
                              twipsRect(120, 165, 1335, 255), caption);
    lblAddress = label(this, "lblAddress", QString::fromStdString(changed.address),
                       twipsRect(1500, 165, 2700, 255), arialBold());
    lblCurrentValueCaption = label(this, "lblCurrentValueCaption", QStringLiteral("Current value:"),
                                   twipsRect(120, 495, 1335, 255), caption);
    lblCurrentValue = label(this, "lblCurrentValue", bothForms(changed.currentBits, m_layout),
                            twipsRect(1500, 495, 2700, 255), arialBold());
    // The ampersand gives the caption an Alt+N mnemonic, which setBuddy below sends to the value
    // box.
    lblValueCaption = label(this, "lblValueCaption", QStringLiteral("&New value:"),
                            twipsRect(120, 855, 1335, 255), caption);
    txtValue = place(new QLineEdit(this), "txtValue", twipsRect(1500, 825, 2700, 285));
    txtValue->setFont(arialBold());
    lblValueCaption->setBuddy(txtValue);
    // Floating-point searches get their own rule text; every other number kind gets the
    // whole-number rule.
    const std::string_view rule = m_layout.numberKind == NumberKind::kFloatingPoint
                                      ? messages::kTypeFloatingPoint
                                      : messages::kTypeWholeNumber;
    // Converted through data and size, since a string_view need not end in a null.
    lblValueRule = label(this, "lblValueRule", QString::fromUtf8(rule.data(), std::ssize(rule)),
                         twipsRect(1500, 1170, 2700, 615), caption);
    // The rule wraps within its 615-twip-high rectangle, aligned top-left.
    lblValueRule->setWordWrap(true);
    lblValueRule->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK",
                  twipsRect(1500, 1890, 1290, 345));
    // OK is the default button; tab order runs box, OK, Cancel, and the box starts with the focus.
    cmdOK->setDefault(true);
    cmdCancel = place(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel",
                      twipsRect(2910, 1890, 1290, 345));
    setTabOrder(txtValue, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    txtValue->setFocus();
}

bool ChangeValueDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the value box are filtered, and what filterKeyPress returns is this
    // filter's answer; every other event goes to QDialog.
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        return filterKeyPress(*txtValue, *static_cast<QKeyEvent*>(event),
                              [this](char16_t& key) { txtValue_KeyPress(key); });
    }
    return QDialog::eventFilter(watched, event);
}

void ChangeValueDialog::txtValue_KeyPress(char16_t& key) {
    // The key is taken by reference and replaced with what filterNewValueKey gives for it, judged
    // against the text already in the box.
    key = filterNewValueKey(txtValue->text().toStdString(), key);
}

// The main window's value check would bring a value into range; here the value goes into the
// savegame as typed or not at all.
void ChangeValueDialog::cmdOK_Click() {
    const std::string typed = txtValue->text().toStdString();
    // encodeValue yields either the value's bytes in the layout's size, kind and byte order, or a
    // refusal.
    const auto encoded = encodeValue(typed, m_layout);
    if (const auto* refusal = std::get_if<EncodingRefusal>(&encoded)) {
        // A refused value leaves the savegame untouched: the message is built from the refusal,
        // the typed text and the layout, then the box gets the focus with its text selected, so
        // typing replaces it.
        m_ui.showMessage({messages::refusalMessage(*refusal, typed, m_layout), MessageButtons::Ok,
                          MessageIcon::Critical});
        txtValue->setFocus();
        txtValue->selectAll();
        return;
    }
    // The caller writes the bytes and reports what came of it; the dialog itself writes nothing.
    const ChangeOutcome outcome = m_change(std::get<std::vector<std::uint8_t>>(encoded));
    // A change closes the dialog before it is told, so that its message stands over the main
    // window, whose savegame it tells of; a failure is told over the dialog, which stays.
    if (outcome.changed) {
        accept();
    }
    // The outcome's message is shown either way, after accept when the change succeeded.
    m_ui.showMessage(outcome.message);
}

}  // namespace trovelight
