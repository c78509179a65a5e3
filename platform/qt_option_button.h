// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QRadioButton>

namespace trovelight {

// An option button that reacts to a click anywhere on it, as Windows' option buttons do, not
// only on its circle and caption.
class OptionButton final : public QRadioButton {
    Q_OBJECT

public:
    OptionButton(const QString& caption, QWidget* parent);

protected:
    bool hitButton(const QPoint& position) const override;
};

}  // namespace trovelight
