// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace trovelight {

// Gives a key pressed in a text box to a KeyPress handler of the Windows kind, which keeps the
// character, puts another in its place, or drops it by making it 0. True when the key has been
// dealt with here and the box must not see it.
bool filterKeyPress(QLineEdit& box, const QKeyEvent& event,
                    const std::function<void(char16_t& key)>& keyPress);

}  // namespace trovelight
