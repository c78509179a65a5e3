// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <vector>

#include "mainwindow/option_buttons.h"
#include "platform/qt/qt_option_button.h"
#include "platform/qt/ui_services.h"
#include "search/search_state.h"

namespace trovelight {

// The search options of the main window: the frames Data Size, Comparison Type, Compare To and
// Date Type with the option buttons of kOptionButtons, and the value box with the shape that
// stands in for it. A click on a button stores its code in the search state; the value is
// checked against each new choice. The frames stand where the design puts them on the window
// that holds this widget, which covers them and nothing else.
class SearchOptions final : public QWidget {
    Q_OBJECT

public:
    SearchOptions(SearchState& state, UiServices& ui, QWidget* parent);

    // Selects the buttons that show the search state's codes, running their click actions even
    // for a button that is already selected by design. A code without a button selects nothing.
    void selectStoredOptions();
    // Locked, the other sizes and the other signedness cannot be chosen; unlocked, all can.
    void lockSizeAndType(bool locked);
    // Checks the typed value against the data size and type, as when the box loses the focus:
    // a value that does not fit is corrected, with a beep.
    void txtValue_LostFocus();
    // The value as typed, after txtValue_LostFocus has checked it.
    QString value() const { return txtValue->text(); }

    // The fourteen option buttons, in the order of kOptionButtons, which is the tab order.
    const std::array<OptionButton*, kOptionButtons.size()>& buttons() const {
        return optionButtons;
    }
    QLineEdit* valueBox() const { return txtValue; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // Runs the click action that the button's row of kOptionButtons names.
    void optionClicked(const OptionButtonDesign& option);
    // Decides a typed character: 0 drops it, another code is inserted in its place.
    void txtValue_KeyPress(char16_t& key);

    SearchState& m_state;
    UiServices& m_ui;

    QGroupBox* frmDataSize = nullptr;
    QGroupBox* frmComparisonType = nullptr;
    QGroupBox* frmCompareTo = nullptr;
    QGroupBox* frmDataType = nullptr;
    // The buttons of kOptionButtons, in its order.
    std::array<OptionButton*, kOptionButtons.size()> optionButtons{};
    QGroupBox* frmValue = nullptr;
    QLineEdit* txtValue = nullptr;
    QFrame* shpValue = nullptr;
};

}  // namespace trovelight
