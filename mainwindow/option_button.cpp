// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/option_button.h"

namespace trovelight {

bool OptionButton::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

}  // namespace trovelight
