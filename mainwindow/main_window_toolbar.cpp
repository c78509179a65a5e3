// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QCoreApplication>
#include <filesystem>

#include "dialogs/about_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/options_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_search_display.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

template <typename Dialog>
Dialog& singleDialog(QWidget& owner, SearchState& state, modRegistry& settings, UiServices& ui,
                     const ScreenTwips& screen) {
    auto* dialog = owner.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new Dialog(&owner, state, settings, ui, screen);
    }
    return *dialog;
}

}  // namespace

OptionsDialog& MainWindow::frmOptions() {
    return singleDialog<OptionsDialog>(*this, m_state, m_settings, m_ui, screenTwips());
}

AboutDialog& MainWindow::frmAbout() {
    return singleDialog<AboutDialog>(*this, m_state, m_settings, m_ui, screenTwips());
}

// Options and About show their dialog modally over the main window: the one that start-up made
// hidden, or, once that has been closed and so destroyed, a new one.
void MainWindow::Toolbar_ButtonClick(const QString& key) {
    if (key == QStringLiteral("Options")) {
        frmOptions().exec();
    } else if (key == QStringLiteral("About")) {
        frmAbout().exec();
    } else if (key == QStringLiteral("Help")) {
        // The folder as the system reports it, joined plainly with the file's name.
        showHelp(this, QCoreApplication::applicationDirPath() + QStringLiteral("/Help.chm"));
    } else if (key == QStringLiteral("Savegame")) {
        savegameCommand();
    }
}

// Chooses the savegame. The first choice of a run reads it and starts the search; a later one
// only switches the file that the next searches read.
void MainWindow::savegameCommand() {
    const auto picked =
        m_ui.openFile({std::string(messages::kOpenSavegameTitle), "All files (*.*)", "*.*"});
    if (!picked || picked->path.empty()) {
        return;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(picked->path, error);
    if (error) {
        showFailure({SavegameFailure::Kind::FileSystem, fileErrorFromErrno(error.value())});
        return;
    }
    if (size > static_cast<std::uintmax_t>(kLargestSavegame)) {
        showFailure({SavegameFailure::Kind::TooLarge});
        return;
    }
    const auto length = static_cast<std::int32_t>(size);
    if (m_state.savegameLength != 0 && length != m_state.savegameLength &&
        !confirm(length > m_state.savegameLength ? messages::kSelectedFileBigger
                                                 : messages::kSelectedFileSmaller,
                 MessageIcon::Information)) {
        return;
    }

    ScreenBefore before = screenNow();
    const std::string pathBefore = m_state.savegamePath;
    const std::int32_t lengthBefore = m_state.savegameLength;
    // The name may be shortened on screen; the whole path shows when the mouse rests on it.
    StatusBar->setPanelText(1, QString::fromStdString(picked->shortName),
                            QString::fromStdString(picked->path));
    m_state.savegamePath = picked->path;
    m_state.savegameLength = length;
    if (m_state.searchRunning()) {
        return;
    }

    SearchDisplay display(*this, std::move(before));
    if (const auto failure = newSearchStep(m_session, display)) {
        m_state.savegamePath = pathBefore;
        m_state.savegameLength = lengthBefore;
        display.fail(*failure);
    }
}

}  // namespace trovelight
