// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/options_dialog.h"

#include <QIcon>
#include <QKeyEvent>

#include "platform/qt/qt_form_layout.h"
#include "texts/messages.h"

namespace trovelight {

OptionsDialog::OptionsDialog(QWidget* owner, SearchState& state, modRegistry& settings,
                             UiServices& ui, const ScreenTwips& screen)
    : PlacedDialog(owner,
                   {SettingName::kOptionsWindowX, SettingName::kOptionsWindowY,
                    &SearchState::optionsWindowX, &SearchState::optionsWindowY},
                   state, settings, screen),
      m_ui(ui) {
    buildLayout();
    // A button's click action runs whenever it becomes selected, by the user or by the program.
    connect(optAddressDecimal, &QRadioButton::toggled, this,
            &OptionsDialog::optAddressDecimal_Click);
    connect(optAddressHex, &QRadioButton::toggled, this, &OptionsDialog::optAddressHex_Click);
    connect(cmdOK, &QToolButton::clicked, this, &OptionsDialog::cmdOK_Click);
    connect(cmdCancel, &QToolButton::clicked, this, &OptionsDialog::cmdCancel_Click);
    Form_Load();
}

void OptionsDialog::buildLayout() {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Trovelight Options"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/ok.svg")));
    setFont(arialBold());
    setFixedSize(twipsRect(0, 0, 4680, 3120).size());

    frmAddress = place(new QGroupBox(QStringLiteral("Address:"), this), "frmAddress",
                       twipsRect(0, 0, 3345, 1995));
    optAddressDecimal =
        place(new OptionButton(QStringLiteral("Show address in decimal"), frmAddress),
              "optAddressDecimal", twipsRect(90, 270, 2985, 285));
    frmDecimalAddress = place(new QGroupBox(QStringLiteral("Decimal address:"), frmAddress),
                              "frmDecimalAddress", twipsRect(360, 630, 2895, 915));
    optFirstlyDecimal0 =
        place(new OptionButton(QStringLiteral("Firstly decimal address = 0"), frmDecimalAddress),
              "optFirstlyDecimal0", twipsRect(180, 270, 2625, 285));
    optFirstlyDecimal1 =
        place(new OptionButton(QStringLiteral("Firstly decimal address = 1"), frmDecimalAddress),
              "optFirstlyDecimal1", twipsRect(180, 540, 2625, 285));
    optAddressHex =
        place(new OptionButton(QStringLiteral("Show address in hexdecimal"), frmAddress),
              "optAddressHex", twipsRect(90, 1620, 2985, 285));

    frmValue = place(new QGroupBox(QStringLiteral("Values:"), this), "frmValue",
                     twipsRect(0, 2070, 3345, 1005));
    optValueDecimal = place(new OptionButton(QStringLiteral("Show values in decimal"), frmValue),
                            "optValueDecimal", twipsRect(90, 270, 2985, 285));
    optValueHex = place(new OptionButton(QStringLiteral("Show values in hexdecimal"), frmValue),
                        "optValueHex", twipsRect(90, 630, 2985, 285));

    cmdOK = pictureButton(this, "cmdOK", QStringLiteral("&OK"), QStringLiteral("ok"),
                          twipsRect(3420, 1080, 1185, 915));
    cmdCancel = pictureButton(this, "cmdCancel", QStringLiteral("&Cancel"),
                              QStringLiteral("cancel"), twipsRect(3420, 2160, 1185, 915));

    // The designed selections, until the load step shows the codes.
    optAddressDecimal->setChecked(true);
    optFirstlyDecimal0->setChecked(true);
    optValueDecimal->setChecked(true);

    QWidget* order[] = {optAddressDecimal,
                        optFirstlyDecimal0,
                        optFirstlyDecimal1,
                        optAddressHex,
                        optValueDecimal,
                        optValueHex,
                        cmdOK,
                        cmdCancel};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void OptionsDialog::Form_Load() {
    restorePosition();
    switch (m_state.showAddressAs) {
        case ShowAddressAs::kDecimalFrom0:
        case ShowAddressAs::kDecimalFrom1:
            optAddressDecimal->setChecked(true);
            optAddressDecimal_Click();
            (m_state.showAddressAs == ShowAddressAs::kDecimalFrom0 ? optFirstlyDecimal0
                                                                   : optFirstlyDecimal1)
                ->setChecked(true);
            break;
        case ShowAddressAs::kHexadecimal:
            optAddressHex->setChecked(true);
            optAddressHex_Click();
            break;
        default:
            break;
    }
    if (m_state.showValuesAs == ShowValuesAs::kDecimal) {
        optValueDecimal->setChecked(true);
    } else if (m_state.showValuesAs == ShowValuesAs::kHexadecimal) {
        optValueHex->setChecked(true);
    }
    // The focus starts where Tab enters the first group, on its selected button, so that a
    // Space pressed at once changes nothing.
    (optAddressHex->isChecked() ? optAddressHex : optAddressDecimal)->setFocus();
}

void OptionsDialog::optAddressDecimal_Click() {
    if (optAddressDecimal->isChecked()) {
        optFirstlyDecimal0->setEnabled(true);
        optFirstlyDecimal1->setEnabled(true);
    }
}

void OptionsDialog::optAddressHex_Click() {
    if (optAddressHex->isChecked()) {
        optFirstlyDecimal0->setEnabled(false);
        optFirstlyDecimal1->setEnabled(false);
    }
}

void OptionsDialog::cmdOK_Click() {
    if (optFirstlyDecimal0->isChecked()) {
        m_state.showAddressAs = ShowAddressAs::kDecimalFrom0;
    }
    if (optFirstlyDecimal1->isChecked()) {
        m_state.showAddressAs = ShowAddressAs::kDecimalFrom1;
    }
    if (optAddressHex->isChecked()) {
        m_state.showAddressAs = ShowAddressAs::kHexadecimal;
    }
    if (optValueDecimal->isChecked()) {
        m_state.showValuesAs = ShowValuesAs::kDecimal;
    }
    if (optValueHex->isChecked()) {
        m_state.showValuesAs = ShowValuesAs::kHexadecimal;
    }
    writeSetting(SettingName::kShowAddressAs, m_state.showAddressAs);
    writeSetting(SettingName::kShowValuesAs, m_state.showValuesAs);
    m_ui.showMessage({std::string(messages::kOptionsTakeEffectLater), MessageButtons::Ok,
                      MessageIcon::Information});
    accept();
}

void OptionsDialog::cmdCancel_Click() {
    reject();
}

void OptionsDialog::Form_QueryUnload() {
    storePosition();
}

// Enter presses OK, or Cancel while Cancel has the focus; Esc does nothing here.
void OptionsDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            (focusWidget() == cmdCancel ? cmdCancel : cmdOK)->click();
            return;
        case Qt::Key_Escape:
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace trovelight
