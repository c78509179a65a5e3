// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMoveEvent>
#include <array>

#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/main_window.h"
#include "platform/qt/qt_screen_metrics.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

// Fewer lines than this and the window does not fit on the screen.
constexpr double kSmallestScreenHeight = 600;

// A search setting: where it is stored, the field it restores and the code of a first run.
struct SearchSetting {
    std::string_view name;
    std::int16_t SearchState::*field;
    std::int16_t firstCode;
};

constexpr std::array<SearchSetting, 6> kSearchSettings{{
    {SettingName::kDataSize, &SearchState::dataSize, DataSize::kOneByte},
    {SettingName::kComparisonType, &SearchState::comparisonType, ComparisonType::kEqual},
    {SettingName::kCompareTo, &SearchState::compareTo, CompareTo::kPreviousValue},
    {SettingName::kDataType, &SearchState::dataType, DataType::kUnsigned},
    {SettingName::kShowAddressAs, &SearchState::showAddressAs, ShowAddressAs::kDecimalFrom1},
    {SettingName::kShowValuesAs, &SearchState::showValuesAs, ShowValuesAs::kHexadecimal},
}};

}  // namespace

bool MainWindow::Form_Load() {
    m_settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, SettingName::kPath, "S",
                                  QCoreApplication::applicationDirPath().toStdString());
    // Read before the dialogs' places, since the Options dialog shows the two display codes.
    for (const SearchSetting& setting : kSearchSettings) {
        readSetting(setting.name, setting.firstCode, m_state.*setting.field);
    }

    const ScreenTwips screen = screenTwips();
    // On a first run the window stays where it was created.
    readSetting(SettingName::kMainWindowX, x() * screen.twipsPerPixelX, m_state.mainWindowX);
    readSetting(SettingName::kMainWindowY, y() * screen.twipsPerPixelY, m_state.mainWindowY);
    // Each dialog is centred on the screen until it has stood somewhere else. Taking a dialog's
    // size creates it, hidden, and its own load step reads these two values first.
    readSetting(SettingName::kOptionsWindowX, frmOptions().centredX(), m_state.optionsWindowX);
    readSetting(SettingName::kOptionsWindowY, frmOptions().centredY(), m_state.optionsWindowY);
    readSetting(SettingName::kAboutWindowX, frmAbout().centredX(), m_state.aboutWindowX);
    readSetting(SettingName::kAboutWindowY, frmAbout().centredY(), m_state.aboutWindowY);

    move(x(), pixelsFromTwips(m_state.mainWindowY, screen.twipsPerPixelY));
    move(pixelsFromTwips(m_state.mainWindowX, screen.twipsPerPixelX), y());
    keepOnScreen();
    searchOptions->selectStoredOptions();

    if (screen.height / screen.twipsPerPixelY < kSmallestScreenHeight) {
        inform(messages::kScreenTooSmall, MessageIcon::Critical);
        return false;
    }
    return true;
}

// Whatever closes the window, the settings are stored and the program ends; closing cannot be
// refused, only put off until a search step running and its messages are done.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_stepRunning) {
        m_closeHeldBack = true;
        event->ignore();
        return;
    }
    Form_QueryUnload();
    event->accept();
}

void MainWindow::endProgram() {
    if (m_stepRunning) {
        storeSettings();
    }
    close();
}

void MainWindow::Form_QueryUnload() {
    storeSettings();
    emit programEnds();
}

void MainWindow::storeSettings() {
    for (const SearchSetting& setting : kSearchSettings) {
        writeSetting(setting.name, m_state.*setting.field);
    }
    const ScreenTwips screen = screenTwips();
    writeSetting(SettingName::kMainWindowX, x() * screen.twipsPerPixelX);
    writeSetting(SettingName::kMainWindowY, y() * screen.twipsPerPixelY);
    // The dialogs' places are stored only when they close themselves, never here.
}

ScreenTwips MainWindow::screenTwips() const {
    const ScreenGeometry screen = m_screen.primaryScreen();
    const double perPixelX = twipsPerPixel(screen.dotsPerInchX);
    const double perPixelY = twipsPerPixel(screen.dotsPerInchY);
    return {static_cast<float>(screen.width * perPixelX),
            static_cast<float>(screen.height * perPixelY), perPixelX, perPixelY,
            m_screen.screenAreas()};
}

// The frame counts once the desktop has given the window one. pos() is where the frame stands, or
// is to stand, even while the desktop is still framing the window and frameGeometry() lags.
void MainWindow::keepOnScreen() {
    const QPoint place =
        placeOnScreen(QRect(pos(), frameGeometry().size()), m_screen.screenAreas());
    if (place != pos()) {
        move(place);
    }
}

// Start-up places the window before the desktop has framed it. The first move at which the frame
// is known keeps the window on the screen once more, frame included; after that the window goes
// wherever the user takes it.
void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!m_keptOnScreenFramed && frameGeometry().size() != size()) {
        m_keptOnScreenFramed = true;
        keepOnScreen();
    }
}

void MainWindow::readSetting(std::string_view name, const RegistryArgument& defaultValue,
                             std::int16_t& target) {
    m_settings.ReadRegistryValue(kSettingsRoot, kSettingsKey, name, "D", defaultValue, target);
}

void MainWindow::writeSetting(std::string_view name, const RegistryArgument& value) {
    m_settings.WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value);
}

}  // namespace trovelight
