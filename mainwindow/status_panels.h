// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <array>

namespace trovelight {

// The main window's status bar: three sunken text panels, numbered from 1, of designed widths.
// A text is never cut: the count in panel 2 takes the width it needs from panel 1, and a text
// that still does not fit is shortened in the middle, with an ellipsis.
class StatusPanels final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kPanels = 3;

    explicit StatusPanels(QWidget* parent);

    // The text as it was set, however it is shortened on screen.
    QString panelText(int panel) const;
    QString panelToolTip(int panel) const;
    // Shows the text at once, even while the window is busy and handles no events. The tip
    // shows when the mouse rests on the panel (the whole path of a file, say).
    void setPanelText(int panel, const QString& text, const QString& toolTip = {});

private:
    QLabel* label(int panel) const;
    // The width a panel needs to show `text` whole.
    int widthFor(int panel, const QString& text) const;
    void arrange();

    std::array<QLabel*, kPanels> m_labels{};
    std::array<QString, kPanels> m_texts;
};

}  // namespace trovelight
