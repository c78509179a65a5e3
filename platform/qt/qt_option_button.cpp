// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_option_button.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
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

// Tab stops on the group's selected button alone, or on each while none is selected. Qt moves
// the stop to whichever button takes the focus, so each focus change restores it.
void markTabStops(const QButtonGroup& group) {
    const QAbstractButton* selected = group.checkedButton();
    for (QAbstractButton* button : group.buttons()) {
        const int policy = button->focusPolicy();
        const bool stop = selected == nullptr || button == selected;
        button->setFocusPolicy(
            static_cast<Qt::FocusPolicy>(stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

// Qt's own grouping of radio buttons by parent takes in the buttons of nested frames too, and
// then leaves two buttons of a frame selected; an explicit group holds the parent's own buttons.
QButtonGroup& groupOf(QWidget& parent) {
    auto* group = parent.findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (group == nullptr) {
        group = new QButtonGroup(&parent);
        QObject::connect(group, &QButtonGroup::buttonToggled, group,
                         [group] { markTabStops(*group); });
    }
    return *group;
}

// The outermost frame that holds the widget, with any frame nested in it; the parent for a
// button outside any frame. Frames may stand in a plain widget that groups them on the window.
const QWidget& outerFrame(const QWidget& widget) {
    const QWidget* frame = widget.parentWidget();
    for (const QWidget* above = frame; !above->isWindow(); above = above->parentWidget()) {
        if (qobject_cast<const QGroupBox*>(above) != nullptr) {
            frame = above;
        }
    }
    return *frame;
}

}  // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    auto* style = new OptionButtonStyle;
    style->setParent(this);
    setStyle(style);
    QButtonGroup& group = groupOf(*parent);
    group.addButton(this);
    markTabStops(group);
}

bool OptionButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

void OptionButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    markTabStops(*group());
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            selectNeighbour(false);
            return;
        case Qt::Key_Down:
        case Qt::Key_Right:
            selectNeighbour(true);
            return;
        default:
            QRadioButton::keyPressEvent(event);
    }
}

// Goes along the window's tab order, which takes in the buttons of a nested frame where the
// design lists them, to the nearest button of the same frame that can be chosen.
void OptionButton::selectNeighbour(bool forward) {
    const QWidget& frame = outerFrame(*this);
    for (QWidget* widget = forward ? nextInFocusChain() : previousInFocusChain(); widget != this;
         widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        auto* button = qobject_cast<OptionButton*>(widget);
        if (button != nullptr && frame.isAncestorOf(button) && button->isEnabled() &&
            button->isVisibleTo(window())) {
            button->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            button->click();
            return;
        }
    }
}

}  // namespace trovelight
