// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QRadioButton>

namespace trovelight {

// An option button that behaves as Windows' option buttons do: a click anywhere on it selects
// it, not only on its circle and caption; the buttons of one parent form a group, in which Tab
// stops only on the selected button; the arrow keys select the next or previous button of the
// outermost frame that holds it, in tab order and round at the ends.
class OptionButton final : public QRadioButton {
    Q_OBJECT

public:
    // The parent is the frame whose buttons form one group.
    OptionButton(const QString& caption, QWidget* parent);

protected:
    bool hitButton(const QPoint& position) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectNeighbour(bool forward);
};

}  // namespace trovelight
