// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/status_panels.h"

#include <QHBoxLayout>
#include <algorithm>

namespace trovelight {
namespace {

// Designed widths of panels 1 to 3; however arrange() shares them, panels 1 and 2 together always
// take 252.
constexpr std::array kPanelWidths{156, 96, 100};
constexpr int kPanelGap = 2;
constexpr int kIndent = 2;
// Panel 1 keeps room for a few letters of the file's name around the ellipsis.
constexpr int kNarrowestFirstPanel = 48;

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kPanelGap);
    for (int panel = 0; panel < kPanels; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusBarPanel%1").arg(panel + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(kPanelWidths.at(static_cast<std::size_t>(panel)));
        label->setIndent(kIndent);
        layout->addWidget(label);
        m_labels.at(static_cast<std::size_t>(panel)) = label;
    }
    // The stretch takes whatever width of the bar is left, so the panels keep their fixed widths
    // on the left.
    layout->addStretch();
}

// Panels are numbered from 1, so panel 1 is m_labels[0]; a number outside 1 to 3 makes at() throw
// std::out_of_range.
QLabel* StatusPanels::label(int panel) const {
    return m_labels.at(static_cast<std::size_t>(panel - 1));
}

QString StatusPanels::panelText(int panel) const {
    return m_texts.at(static_cast<std::size_t>(panel - 1));
}

QString StatusPanels::panelToolTip(int panel) const {
    return label(panel)->toolTip();
}

void StatusPanels::setPanelText(int panel, const QString& text, const QString& toolTip) {
    // The whole text is kept so that arrange() always shortens it afresh from the original, never
    // from an already shortened one.
    m_texts.at(static_cast<std::size_t>(panel - 1)) = text;
    label(panel)->setToolTip(toolTip);
    arrange();
    // The panels' new widths take effect now, not when the busy window next handles events.
    layout()->activate();
    // Every panel is repainted, because new text in panel 2 can also change panel 1's width and
    // shortening.
    for (QLabel* shown : m_labels) {
        shown->repaint();
    }
}

int StatusPanels::widthFor(int panel, const QString& text) const {
    const QLabel* shown = label(panel);
    // Text width plus the sunken frame and the indent on both sides, the same margins that
    // arrange() subtracts to get its room.
    return shown->fontMetrics().horizontalAdvance(text) + 2 * shown->frameWidth() + 2 * kIndent;
}

void StatusPanels::arrange() {
    // Example: panel 2 needs 130, so it takes clamp(130 - 96, 0, 108) = 34 from panel 1, and the
    // widths become 122, 130 and 100.
    const int taken = std::clamp(widthFor(2, panelText(2)) - kPanelWidths[1], 0,
                                 kPanelWidths[0] - kNarrowestFirstPanel);
    const std::array widths{kPanelWidths[0] - taken, kPanelWidths[1] + taken, kPanelWidths[2]};
    for (int panel = 1; panel <= kPanels; ++panel) {
        QLabel* shown = label(panel);
        const int width = widths.at(static_cast<std::size_t>(panel - 1));
        shown->setFixedWidth(width);
        const int room = width - 2 * shown->frameWidth() - 2 * kIndent;
        shown->setText(shown->fontMetrics().elidedText(panelText(panel), Qt::ElideMiddle, room));
    }
}

}  // namespace trovelight
