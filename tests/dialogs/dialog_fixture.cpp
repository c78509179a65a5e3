// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/dialog_fixture.h"

#include <QPointer>

namespace trovelight::testing {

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
