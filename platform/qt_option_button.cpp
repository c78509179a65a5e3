// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt_option_button.h"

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

}  // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    auto* style = new OptionButtonStyle;
    style->setParent(this);
    setStyle(style);
}

bool OptionButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

}  // namespace trovelight
