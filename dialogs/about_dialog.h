// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QLabel>
#include <QPushButton>

#include "dialogs/placed_dialog.h"
#include "platform/qt/ui_services.h"

namespace trovelight {

// frmAbout: the program's name, version, picture and credit, and a link to its home page.
class AboutDialog final : public PlacedDialog {
    Q_OBJECT

public:
    AboutDialog(QWidget* owner, SearchState& state, modRegistry& settings, UiServices& ui,
                const ScreenTwips& screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_QueryUnload() override;

private:
    void buildLayout();
    void Form_Load();
    void cmdOK_Click();
    void lblWeb_Click();

    UiServices& m_ui;

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblWeb = nullptr;
    QWidget* Line1 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace trovelight
