// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QFrame>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "dialogs/placed_dialog.h"
#include "files/savegame_reader.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_options.h"
#include "mainwindow/status_panels.h"
#include "platform/qt/ui_services.h"
#include "platform/screen_metrics.h"
#include "search/result_rows.h"
#include "search/search_pass.h"
#include "search/search_state.h"
#include "session/search_session.h"
#include "settings/registry_settings.h"

namespace trovelight {

class AboutDialog;
class OptionsDialog;

// frmMain: the toolbar, the result list (ResultList), the search options with the value box
// (SearchOptions), Search and Reset, and the status bar. The window places the two widgets and
// runs the search steps for them. Controls keep the names the program's documentation gives
// them, as members and as object names; the option buttons, described in kOptionButtons, keep
// theirs as object names.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    MainWindow(SearchSession& session, modRegistry& settings, const ScreenMetrics& screen,
               UiServices& ui, QWidget* parent = nullptr);

    // The load step, run once before the window is first shown: restores the settings and the
    // window's place. False when the screen is too small, after telling the user; the program
    // then ends without showing the window.
    [[nodiscard]] bool Form_Load();

    // A toolbar button was clicked: its key decides the command, exactly as written.
    void Toolbar_ButtonClick(const QString& key);

    // Stores the settings and the window's place, as the close step does, without ending.
    void storeSettings();
    // The program is asked to end from outside (a signal): the window closes as when the user
    // closes it. While a search step runs, the close waits for it, and the settings are stored
    // at once in case the program is killed before that.
    void endProgram();

signals:
    // The window has closed and stored its settings: the program ends now, taking any hidden
    // dialog and the help window with it.
    void programEnds();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a command changes on screen before its read can fail, to be put back when it does.
    struct ScreenBefore {
        struct Panel {
            QString text;
            QString toolTip;
        };
        std::vector<bool> enabled;
        std::array<Panel, StatusPanels::kPanels> panels;
    };

    void buildLayout();
    void buildToolbar();
    void arrangeTabOrder();
    void connectHandlers();

    // The close step: stores the settings and the window's place, then ends the program.
    void Form_QueryUnload();
    void readSetting(std::string_view name, const RegistryArgument& defaultValue,
                     std::int16_t& target);
    void writeSetting(std::string_view name, const RegistryArgument& value);
    // The screen as the system reports it now, in twips.
    ScreenTwips screenTwips() const;
    // Moves the window, keeping its size, wholly onto the screen that holds most of it.
    void keepOnScreen();
    // The one Options or About dialog: the one that exists, shown or hidden, or else a new one,
    // hidden, which has run its load step.
    OptionsDialog& frmOptions();
    AboutDialog& frmAbout();

    void cmdSearch_Click();
    void cmdReset_Click();
    // Starts the search afresh on the savegame; when the file cannot be read, everything stays
    // as it was.
    void Reset();
    void savegameCommand();

    // The fourteen option buttons, the value box and both command buttons, in the order they
    // are enabled.
    std::vector<QWidget*> searchControls() const;
    void enableSearchControls();
    ScreenBefore screenNow() const;
    void restoreScreen(const ScreenBefore& before);

    std::variant<Snapshot, SavegameFailure> readWithProgress();
    // Ends a command whose read failed: the screen as it was, the normal pointer, the message.
    void failCommand(const SavegameFailure& failure, const ScreenBefore& before,
                     std::optional<BusyPointer>& busy);
    void showFailure(const SavegameFailure& failure);
    void inform(std::string_view text, MessageIcon icon = MessageIcon::Information);
    bool confirm(std::string_view text, MessageIcon icon);
    void showPanel(int panel, std::string_view text);
    // Takes back the last search, as the result list asks.
    void undoLastSearch();

    class SearchDisplay;

    SearchSession& m_session;
    SearchState& m_state;
    modRegistry& m_settings;
    const ScreenMetrics& m_screen;
    UiServices& m_ui;

    QFrame* Toolbar = nullptr;
    ResultList* frmAddresses = nullptr;
    SearchOptions* searchOptions = nullptr;
    QToolButton* cmdSearch = nullptr;
    QToolButton* cmdReset = nullptr;
    StatusPanels* StatusBar = nullptr;

    // Whether the window has been kept on the screen with the frame the desktop gave it.
    bool m_keptOnScreenFramed = false;
    // A search step runs, from its work to its last message; a close meanwhile is held back
    // and carried out when the step is done.
    bool m_stepRunning = false;
    bool m_closeHeldBack = false;
};

}  // namespace trovelight
