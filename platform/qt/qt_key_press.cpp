// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_key_press.h"

#include <optional>

namespace trovelight {
namespace {

// The character a key delivers to a text box, as Windows delivers it, or none for a key that
// delivers no character there: keys without text, Tab (the focus moves), Delete (it edits in
// place), Enter and Esc (the default and the cancel button take them).
std::optional<char16_t> typedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return std::nullopt;
        default:
            break;
    }
    // Control with a letter arrives as a control character: copy as 3, paste as 22.
    if (event.modifiers().testFlag(Qt::ControlModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z) {
        return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text.at(0).unicode();
}

}  // namespace

bool filterKeyPress(QLineEdit& box, const QKeyEvent& event,
                    const std::function<void(char16_t& key)>& keyPress) {
    const auto typed = typedCharacter(event);
    if (!typed) {
        return false;
    }
    char16_t key = *typed;
    keyPress(key);
    if (key == *typed) {
        return false;
    }
    if (key != 0) {
        box.insert(QString(QChar(key)));
    }
    return true;
}

}  // namespace trovelight
