// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "dialogs/placed_dialog.h"
#include "platform/registry.h"
#include "search/search_state.h"
#include "settings/registry_settings.h"
#include "support/hive_folder.h"
#include "support/scripted_ui_services.h"
#include "support/stored_settings.h"

namespace trovelight::testing {

// A screen of 1024 x 768 pixels at 96 dots per inch.
inline const ScreenTwips kScreen{15360, 11520, 15, 15, {{0, 0, 1024, 768}}};

// The dialogs over a settings store in a temporary hive, with scripted message boxes and an
// owner window standing in for the main window. The owner stays hidden, so that the desktop
// gives no frame to count in the dialogs' outer sizes.
class DialogTest : public ::testing::Test {
protected:
    std::optional<std::int16_t> stored(std::string_view name) {
        return storedNumber(*settings, name);
    }
    void store(std::string_view name, std::int16_t value) { storeNumber(*settings, name, value); }
    // As after a restart: a new settings store and a new state, over the same hive.
    void restart();

    template <typename Widget = QWidget>
    static Widget* control(const QWidget& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control " << name;
        }
        return widget;
    }

    HiveFolder hive;
    std::unique_ptr<Registry> registry = std::make_unique<Registry>(hive.hivePath());
    std::unique_ptr<modRegistry> settings = std::make_unique<modRegistry>(*registry);
    SearchState state;
    ScriptedUiServices ui;
    QWidget owner;
};

// Shows the dialog modally, as the toolbar does, runs `step` while it is up and returns when it
// has closed. A step that leaves it open fails the test, and the dialog is closed for it.
void runModal(QDialog& dialog, const std::function<void(QDialog&)>& step);

}  // namespace trovelight::testing
