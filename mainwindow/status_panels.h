// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <array>

namespace trovelight {

// The main window's status bar: three sunken text panels of fixed widths, numbered from 1.
class StatusPanels final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kPanels = 3;

    explicit StatusPanels(QWidget* parent);

    QString panelText(int panel) const;
    // Shows the text at once, even while the window is busy and handles no events.
    void setPanelText(int panel, const QString& text);

private:
    std::array<QLabel*, kPanels> m_panels{};
};

}  // namespace trovelight
