// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/option_buttons.h"
#include "platform/registry.h"
#include "search/search_state.h"
#include "session/search_session.h"
#include "settings/registry_settings.h"
#include "support/fixed_screen.h"
#include "support/hive_folder.h"
#include "support/scripted_ui_services.h"
#include "support/stored_settings.h"
#include "support/temporary_folder.h"

// Texts of the window as gtest shows them when a test fails.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace trovelight::testing {

// The real main window on the offscreen display, with scripted message boxes and file picks,
// its settings in a hive of its own.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { openWindow(); }

    // A new window over `state`, started as at program start and shown.
    void openWindow() { EXPECT_TRUE(startWindow()); }
    // A new window over `state` that runs its load step and is shown only when that passes.
    bool startWindow();
    // Closes the window as the user does, which ends the program.
    void closeWindow() const { m_window->close(); }

    template <typename Widget = QWidget>
    Widget* control(const char* name) const {
        auto* widget = m_window->findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return widget;
    }
    MainWindow& window() const { return *m_window; }

    std::optional<std::int16_t> stored(std::string_view name) {
        return storedNumber(settings, name);
    }
    void store(std::string_view name, std::int16_t value) { storeNumber(settings, name, value); }

    QString panel(int number) const;
    std::vector<std::array<QString, 3>> listedRows() const;
    bool enabled(const char* name) const { return control(name)->isEnabled(); }

    std::string writeSavegame(const std::vector<std::uint8_t>& bytes,
                              const std::string& name = "game.sav") const {
        return folder.write(name, bytes);
    }
    // Chooses a savegame with the toolbar's Savegame button.
    void pickSavegame(const std::string& path);
    // Clicks with the mouse, as a user does.
    void click(const char* name) const;
    void search() const { click("cmdSearch"); }

    HiveFolder hive;
    Registry registry{hive.hivePath()};
    modRegistry settings{registry};
    FixedScreen screen;
    SearchSession session;
    SearchState& state = session.state;
    ScriptedUiServices ui;
    TemporaryFolder folder;

private:
    std::unique_ptr<MainWindow> m_window;
};

// The names of the fourteen option buttons, the value box and the two command buttons.
inline constexpr auto kSearchControls = [] {
    std::array<const char*, kOptionButtons.size() + 3> names{};
    std::size_t next = 0;
    for (const OptionButtonDesign& option : kOptionButtons) {
        names.at(next++) = option.name;
    }
    for (const char* name : {"txtValue", "cmdSearch", "cmdReset"}) {
        names.at(next++) = name;
    }
    return names;
}();

// `length` bytes that count up, wrapping at 256.
std::vector<std::uint8_t> countingBytes(std::size_t length);

}  // namespace trovelight::testing
