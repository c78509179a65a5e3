// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/status_panels.h"

#include <QHBoxLayout>

namespace trovelight {
namespace {

constexpr std::array kPanelWidths{156, 96, 100};
constexpr int kPanelGap = 2;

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
        label->setIndent(2);
        layout->addWidget(label);
        m_panels.at(static_cast<std::size_t>(panel)) = label;
    }
    layout->addStretch();
}

QString StatusPanels::panelText(int panel) const {
    return m_panels.at(static_cast<std::size_t>(panel - 1))->text();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    QLabel* label = m_panels.at(static_cast<std::size_t>(panel - 1));
    label->setText(text);
    label->repaint();
}

}  // namespace trovelight
