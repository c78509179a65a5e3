// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QGroupBox>
#include <QToolButton>

#include "dialogs/placed_dialog.h"
#include "platform/qt/qt_option_button.h"
#include "platform/qt/ui_services.h"

namespace trovelight {

// frmOptions: how the result list writes addresses and values. The codes change only on OK,
// which also stores them; the new texts appear at the next search.
class OptionsDialog final : public PlacedDialog {
    Q_OBJECT

public:
    OptionsDialog(QWidget* owner, SearchState& state, modRegistry& settings, UiServices& ui,
                  const ScreenTwips& screen);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void Form_QueryUnload() override;

private:
    void buildLayout();
    void Form_Load();
    void optAddressDecimal_Click();
    void optAddressHex_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    UiServices& m_ui;

    QGroupBox* frmAddress = nullptr;
    OptionButton* optAddressDecimal = nullptr;
    QGroupBox* frmDecimalAddress = nullptr;
    OptionButton* optFirstlyDecimal0 = nullptr;
    OptionButton* optFirstlyDecimal1 = nullptr;
    OptionButton* optAddressHex = nullptr;
    QGroupBox* frmValue = nullptr;
    OptionButton* optValueDecimal = nullptr;
    OptionButton* optValueHex = nullptr;
    QToolButton* cmdOK = nullptr;
    QToolButton* cmdCancel = nullptr;
};

}  // namespace trovelight
