// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt_option_button.h"

#include <QButtonGroup>
#include <QProxyStyle>

namespace trovelight {
namespace {

// Windows draws the option circle 13 pixels across, which the designed 13-pixel-high buttons
// hold whole; some styles draw it larger and would lose its bottom edge.
class OptionButtonStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        constexpr int kCircle = 13;
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) {
            return kCircle;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Qt's own grouping of radio buttons by parent takes in the buttons of nested frames too, and
// then leaves two buttons of a frame selected; an explicit group holds the parent's own buttons.
QButtonGroup& groupOf(QWidget& parent) {
    auto* group = parent.findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (group == nullptr) {
        group = new QButtonGroup(&parent);
    }
    return *group;
}

}  // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    auto* style = new OptionButtonStyle;
    style->setParent(this);
    setStyle(style);
    groupOf(*parent).addButton(this);
}

bool OptionButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

}  // namespace trovelight
