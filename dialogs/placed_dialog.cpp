// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/placed_dialog.h"

#include "platform/screen_metrics.h"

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

QSizeF PlacedDialog::outerSizeTwips() const {
    // Until the dialog has been shown the desktop has given it no frame; it will get the same
    // kind of frame as its owner.
    const QWidget* framed = isVisible() || parentWidget() == nullptr ? this : parentWidget();
    const QSize frame = framed->frameGeometry().size() - framed->geometry().size();
    const QSize outer = size() + frame;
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
    move(pixelsFromTwips(x, m_screen.twipsPerPixelX), pixelsFromTwips(y, m_screen.twipsPerPixelY));
}

void PlacedDialog::storePosition() {
    writeSetting(m_position.nameX, this->x() * m_screen.twipsPerPixelX);
    writeSetting(m_position.nameY, this->y() * m_screen.twipsPerPixelY);
}

void PlacedDialog::writeSetting(std::string_view name, const RegistryArgument& value) {
    m_settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value);
}

void PlacedDialog::done(int result) {
    Form_QueryUnload();
    QDialog::done(result);
}

}  // namespace trovelight
