// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/placed_dialog.h"

#include "platform/qt/qt_screen_metrics.h"

namespace trovelight {
namespace {

// Half the screen less half the window, in single precision, as a centred window's edge.
float centredEdge(float screenTwips, float windowTwips) {
    return screenTwips / 2.0F - windowTwips / 2.0F;
}

}  // namespace

PlacedDialog::PlacedDialog(QWidget* owner, const Position& position, SearchState& state,
                           modRegistry& settings, const ScreenTwips& screen)
    : QDialog(owner), m_state(state), m_position(position), m_settings(settings), m_screen(screen) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // A closed dialog is gone; the next opening makes a new one, which reads its settings again.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Until the dialog has a frame, its owner's stands in for it: known as soon as the owner has been
// shown, so before any dialog opens.
QSize PlacedDialog::outerSize() const {
    return size() + desktopFrame(*this);
}

QSizeF PlacedDialog::outerSizeTwips() const {
    const QSize outer = outerSize();
    return {outer.width() * m_screen.twipsPerPixelX, outer.height() * m_screen.twipsPerPixelY};
}

float PlacedDialog::centredX() const {
    return centredEdge(m_screen.width, static_cast<float>(outerSizeTwips().width()));
}

float PlacedDialog::centredY() const {
    return centredEdge(m_screen.height, static_cast<float>(outerSizeTwips().height()));
}

void PlacedDialog::restorePosition() {
    std::int16_t& x = m_state.*m_position.fieldX;
    std::int16_t& y = m_state.*m_position.fieldY;
    m_settings.ReadRegistryValue(kSettingsRoot, kSettingsKey, m_position.nameX, "D", centredX(), x);
    m_settings.ReadRegistryValue(kSettingsRoot, kSettingsKey, m_position.nameY, "D", centredY(), y);
    const QPoint stored(pixelsFromTwips(x, m_screen.twipsPerPixelX),
                        pixelsFromTwips(y, m_screen.twipsPerPixelY));
    move(placeOnScreen(QRect(stored, outerSize()), m_screen.areas));
    m_placedWithFrame = !desktopFrame(*this).isNull();
}

void PlacedDialog::storePosition() {
    writeSetting(m_position.nameX, this->x() * m_screen.twipsPerPixelX);
    writeSetting(m_position.nameY, this->y() * m_screen.twipsPerPixelY);
}

void PlacedDialog::writeSetting(std::string_view name, const RegistryArgument& value) {
    m_settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value);
}

// Start-up places the dialogs before any window has a frame. By the time one is shown its owner
// has one, so it is placed again, centred and kept on the screen frame included. That happens
// before the dialog's own window is made, so that the desktop takes the place as the frame's.
void PlacedDialog::setVisible(bool visible) {
    if (visible && !isVisible() && !m_placedWithFrame) {
        restorePosition();
    }
    QDialog::setVisible(visible);
}

void PlacedDialog::done(int result) {
    Form_QueryUnload();
    QDialog::done(result);
}

}  // namespace trovelight
