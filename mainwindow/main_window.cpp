// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/main_window.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/qt/qt_key_press.h"
#include "search/value_entry.h"

namespace trovelight {

MainWindow::MainWindow(SearchSession& session, modRegistry& settings, const ScreenMetrics& screen,
                       UiServices& ui, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_state(session.state),
      m_settings(settings),
      m_screen(screen),
      m_ui(ui) {
    buildLayout();
    buildListMenu();
    connectHandlers();
}

void MainWindow::connectHandlers() {
    // A button's click action runs whenever it becomes selected, by the user or by the program.
    for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
        connect(optionButtons.at(i), &QRadioButton::toggled, this,
                [this, &option = kOptionButtons.at(i)](bool on) {
                    if (on) {
                        optionClicked(option);
                    }
                });
    }
    connect(cmdSearch, &QToolButton::clicked, this, &MainWindow::cmdSearch_Click);
    connect(cmdReset, &QToolButton::clicked, this, &MainWindow::cmdReset_Click);
    txtValue->installEventFilter(this);
    lstAddress->installEventFilter(this);
    lstAddress->viewport()->installEventFilter(this);
}

// Selects the buttons that show the settings, running their click actions even for a button
// that is already selected by design. A code without a button selects nothing.
void MainWindow::selectStoredOptions() {
    for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
        const OptionButtonDesign& option = kOptionButtons.at(i);
        if (m_state.*option.field != option.code) {
            continue;
        }
        if (optionButtons.at(i)->isChecked()) {
            optionClicked(option);
        } else {
            optionButtons.at(i)->setChecked(true);
        }
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        return filterKeyPress(*txtValue, *static_cast<QKeyEvent*>(event),
                              [this](char16_t& key) { txtValue_KeyPress(key); });
    }
    // The box would take Ctrl+Z as its own undo, which its key filter then drops: the key
    // undoes the search there as anywhere else in the window.
    if (watched == txtValue && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() == kUndoKey) {
        event->ignore();
        return true;
    }
    if (watched == txtValue && event->type() == QEvent::FocusOut) {
        // Focus that goes to another program or to the box's own menu has not left the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtValue_LostFocus();
        }
        return false;
    }
    if (watched == lstAddress && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            key->keyCombination() == QKeyCombination(Qt::SHIFT, Qt::Key_F10)) {
            openListMenuOnCurrentRow();
            return true;
        }
    }
    if (watched == lstAddress->viewport() && event->type() == QEvent::ContextMenu) {
        openListMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (watched == lstAddress->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lstAddress_Click();
    }
    return QWidget::eventFilter(watched, event);
}

// Enter presses Search wherever the focus is, except on Reset, which Enter presses itself.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QToolButton* target = focusWidget() == cmdReset ? cmdReset : cmdSearch;
        if (target->isEnabled()) {
            target->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::optionClicked(const OptionButtonDesign& option) {
    m_state.*option.field = option.code;
    // Only an entered value needs the box; the shape stands in for it otherwise.
    if (option.click == OptionClick::optPreviousValue_Click) {
        txtValue->setEnabled(false);
        txtValue->hide();
        shpValue->show();
    } else if (option.click == OptionClick::optEnteredValue_Click) {
        txtValue->setEnabled(true);
        shpValue->hide();
        txtValue->show();
    }
    txtValue_LostFocus();
}

void MainWindow::lstAddress_Click() {
    txtValue_LostFocus();
}

void MainWindow::txtValue_KeyPress(char16_t& key) {
    key = filterValueKey(txtValue->text().toStdString(), key);
}

void MainWindow::txtValue_LostFocus() {
    const CheckedValue checked =
        checkValue(txtValue->text().toStdString(), m_state.dataSize, m_state.dataType);
    if (checked.beep) {
        m_ui.beep();
    }
    if (checked.changed) {
        txtValue->setText(QString::fromStdString(checked.text));
    }
}

std::vector<QWidget*> MainWindow::searchControls() const {
    std::vector<QWidget*> controls(optionButtons.begin(), optionButtons.end());
    controls.insert(controls.end(), {txtValue, cmdSearch, cmdReset});
    return controls;
}

void MainWindow::enableSearchControls() {
    for (QWidget* control : searchControls()) {
        control->setEnabled(true);
    }
}

// Size and signedness stay as chosen until the search starts afresh, or until Undo takes back
// the pass that locked them.
void MainWindow::lockSizeAndType(bool locked) {
    const std::int16_t otherType =
        m_state.dataType == DataType::kUnsigned ? DataType::kSigned : DataType::kUnsigned;
    for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
        const OptionButtonDesign& option = kOptionButtons.at(i);
        if ((option.field == &SearchState::dataSize && option.code != m_state.dataSize) ||
            (option.field == &SearchState::dataType && option.code == otherType)) {
            optionButtons.at(i)->setEnabled(!locked);
        }
    }
}

MainWindow::ScreenBefore MainWindow::screenNow() const {
    ScreenBefore before;
    for (const QWidget* control : searchControls()) {
        before.enabled.push_back(control->isEnabled());
    }
    for (int panel = 1; panel <= StatusPanels::kPanels; ++panel) {
        before.panels.at(static_cast<std::size_t>(panel - 1)) = {StatusBar->panelText(panel),
                                                                 StatusBar->panelToolTip(panel)};
    }
    return before;
}

void MainWindow::restoreScreen(const ScreenBefore& before) {
    const std::vector<QWidget*> controls = searchControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i]->setEnabled(before.enabled.at(i));
    }
    for (int panel = 1; panel <= StatusPanels::kPanels; ++panel) {
        const ScreenBefore::Panel& shown = before.panels.at(static_cast<std::size_t>(panel - 1));
        StatusBar->setPanelText(panel, shown.text, shown.toolTip);
    }
}

}  // namespace trovelight
