// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/main_window.h"

#include <QKeyEvent>

#include "mainwindow/main_window_search_display.h"

namespace trovelight {

MainWindow::MainWindow(SearchSession& session, modRegistry& settings, const ScreenMetrics& screen,
                       UiServices& ui, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_state(session.state),
      m_settings(settings),
      m_screen(screen),
      m_ui(ui) {
    // The layout must exist first: connectHandlers uses the widget pointers, which stay null until
    // buildLayout sets them.
    buildLayout();
    connectHandlers();
}

void MainWindow::connectHandlers() {
    connect(cmdSearch, &QToolButton::clicked, this, &MainWindow::cmdSearch_Click);
    connect(cmdReset, &QToolButton::clicked, this, &MainWindow::cmdReset_Click);
    // A click in the list runs the value box's lost-focus check in the search options.
    connect(frmAddresses, &ResultList::listClicked, searchOptions,
            &SearchOptions::txtValue_LostFocus);
    connect(frmAddresses, &ResultList::undoRequested, this, &MainWindow::undoLastSearch);
}

// Enter presses Search wherever the focus is, except on Reset, which Enter presses itself.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Focus on Reset presses Reset; focus anywhere else, the value box included, presses
        // Search.
        QToolButton* target = focusWidget() == cmdReset ? cmdReset : cmdSearch;
        // With the target disabled, the key falls through to QWidget's own handling.
        if (target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// screenNow and restoreScreen pair the controls by index, so this order must stay the same between
// the two calls.
std::vector<QWidget*> MainWindow::searchControls() const {
    const auto& buttons = searchOptions->buttons();
    std::vector<QWidget*> controls(buttons.begin(), buttons.end());
    controls.insert(controls.end(), {searchOptions->valueBox(), cmdSearch, cmdReset});
    return controls;
}

void MainWindow::enableSearchControls() {
    for (QWidget* control : searchControls()) {
        control->setEnabled(true);
    }
}

MainWindow::ScreenBefore MainWindow::screenNow() const {
    ScreenBefore before;
    for (const QWidget* control : searchControls()) {
        before.enabled.push_back(control->isEnabled());
    }
    // Panels are numbered from 1, so panel n is stored at index n - 1.
    for (int panel = 1; panel <= StatusPanels::kPanels; ++panel) {
        before.panels.at(static_cast<std::size_t>(panel - 1)) = {StatusBar->panelText(panel),
                                                                 StatusBar->panelToolTip(panel)};
    }
    return before;
}

void MainWindow::restoreScreen(const ScreenBefore& before) {
    const std::vector<QWidget*> controls = searchControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // at() throws when the saved list is shorter than the controls now listed.
        controls[i]->setEnabled(before.enabled.at(i));
    }
    for (int panel = 1; panel <= StatusPanels::kPanels; ++panel) {
        const ScreenBefore::Panel& shown = before.panels.at(static_cast<std::size_t>(panel - 1));
        StatusBar->setPanelText(panel, shown.text, shown.toolTip);
    }
}

// The list shows again what it showed before the pass, values included (none when more than
// 1000 places were left); the last read stays the latest, so the next search compares with it.
void MainWindow::undoLastSearch() {
    SearchDisplay display(*this);
    // The rows are shown again only when undoStep reports that a step was taken back.
    if (undoStep(m_session, display)) {
        frmAddresses->showRowsBeforeUndonePass();
    }
}

}  // namespace trovelight
