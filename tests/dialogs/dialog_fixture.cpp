// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/dialog_fixture.h"

#include <QPointer>

namespace trovelight::testing {

std::optional<std::int16_t> DialogTest::stored(std::string_view name) {
    std::int16_t value = 0;
    if (settings->ReadRegistryValue(kSettingsRoot, kSettingsKey, name, "D", 0, value) != 0) {
        return std::nullopt;
    }
    return value;
}

void DialogTest::store(std::string_view name, std::int16_t value) {
    ASSERT_EQ(settings->WriteRegistryValue(kSettingsRoot, kSettingsKey, name, "D", value), 0);
}

void DialogTest::restart() {
    settings.reset();
    registry = std::make_unique<Registry>(hive.hivePath());
    settings = std::make_unique<modRegistry>(*registry);
    state = SearchState();
}

void runModal(QDialog& dialog, const std::function<void(QDialog&)>& step) {
    QPointer<QDialog> open(&dialog);
    // Runs inside the dialog's own event loop, once that has started.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &step, open] {
            step(dialog);
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                open->done(QDialog::Rejected);
            }
        },
        Qt::QueuedConnection);
    dialog.exec();
}

}  // namespace trovelight::testing
