// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QDialog>
#include <QSize>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen_metrics.h"
#include "search/search_state.h"
#include "settings/registry_settings.h"

namespace trovelight {

// The screen that windows are placed on: its size in twips and how many twips make a pixel.
struct ScreenTwips {
    float width = 0;
    float height = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // Where windows may stand, in pixels (ScreenMetrics::screenAreas).
    std::vector<PixelRect> areas;
};

// A modal dialog of the main window that remembers where it stood. It is destroyed when it
// closes, after its close step has stored its position; destroying it otherwise (the program
// ending) stores nothing.
class PlacedDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog's outer width and height, frame included, in twips.
    QSizeF outerSizeTwips() const;
    // The left and top edges that centre the dialog on the screen, from its size at the call.
    float centredX() const;
    float centredY() const;

    void setVisible(bool visible) override;

protected:
    // The two settings that hold the position, and the fields of the search state they go to.
    struct Position {
        std::string_view nameX;
        std::string_view nameY;
        std::int16_t SearchState::*fieldX;
        std::int16_t SearchState::*fieldY;
    };

    PlacedDialog(QWidget* owner, const Position& position, SearchState& state,
                 modRegistry& settings, const ScreenTwips& screen);

    // Reads the stored position, centred on the screen when there is none, and moves there, or
    // as near as keeps the dialog wholly on a screen.
    void restorePosition();
    // Stores the position the dialog stands at now.
    void storePosition();
    void writeSetting(std::string_view name, const RegistryArgument& value);

    // The close step: runs whichever way the dialog is closed.
    virtual void Form_QueryUnload() = 0;
    void done(int result) override;

    SearchState& m_state;

private:
    QSize outerSize() const;

    Position m_position;
    modRegistry& m_settings;
    ScreenTwips m_screen;
    // Whether the last placing knew the frame, so counted it in the centring and on the screen.
    bool m_placedWithFrame = false;
};

}  // namespace trovelight
