// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "mainwindow/search_options.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/qt/qt_form_layout.h"
#include "platform/qt/qt_key_press.h"
#include "search/value_entry.h"

namespace trovelight {
namespace {

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                 const QFont& font) {
    auto* box = place(new QGroupBox(caption, parent), name, geometry);
    box->setFont(font);
    return box;
}

// Until start-up selects the stored options, the button is selected as designed.
OptionButton* option(QGroupBox* parent, const OptionButtonDesign& design) {
    auto* button = place(new OptionButton(QString::fromLatin1(design.caption), parent), design.name,
                         twipsRect(design.left, design.top, design.width, design.height));
    button->setFont(arialBold());
    button->setEnabled(false);
    button->setChecked(design.selectedByDesign);
    return button;
}

}  // namespace

SearchOptions::SearchOptions(SearchState& state, UiServices& ui, QWidget* parent)
    : QWidget(parent), m_state(state), m_ui(ui) {
    buildLayout();
    // A button's click action runs whenever it becomes selected, by the user or by the program.
    for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
        connect(optionButtons.at(i), &QRadioButton::toggled, this,
                [this, &option = kOptionButtons.at(i)](bool on) {
                    if (on) {
                        optionClicked(option);
                    }
                });
    }
    txtValue->installEventFilter(this);
}

// The frames are placed in the window's coordinates, as designed; the widget then takes the
// smallest place that holds them all, and the frames keep their places on the window.
void SearchOptions::buildLayout() {
    const QFont frameFont = dialogFont(true);
    const auto placeOptionButtons = [this](OptionFrame frame, QGroupBox* parent) {
        for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
            if (kOptionButtons.at(i).frame == frame) {
                optionButtons.at(i) = option(parent, kOptionButtons.at(i));
            }
        }
    };
    // Each frame's buttons are made right after it, as designed.
    frmDataSize = frame(this, "frmDataSize", QStringLiteral("Data Size:"),
                        twipsRect(90, 4140, 1095, 2085), frameFont);
    placeOptionButtons(OptionFrame::frmDataSize, frmDataSize);

    frmComparisonType = frame(this, "frmComparisonType", QStringLiteral("Comparison Type:"),
                              twipsRect(1260, 4140, 2175, 2085), frameFont);
    placeOptionButtons(OptionFrame::frmComparisonType, frmComparisonType);

    frmCompareTo = frame(this, "frmCompareTo", QStringLiteral("Compare To:"),
                         twipsRect(3510, 4140, 1725, 1005), frameFont);
    placeOptionButtons(OptionFrame::frmCompareTo, frmCompareTo);

    frmDataType = frame(this, "frmDataType", QStringLiteral("Date Type:"),
                        twipsRect(3510, 5220, 1725, 1005), frameFont);
    placeOptionButtons(OptionFrame::frmDataType, frmDataType);

    frmValue = frame(this, "frmValue", QStringLiteral("Enter a value:"),
                     twipsRect(90, 6300, 2895, 645), arialBold());
    // The shape lies under the box: it is seen only while the box is hidden.
    shpValue = place(new QFrame(frmValue), "shpValue", twipsRect(90, 270, 2715, 285));
    shpValue->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette hatched = shpValue->palette();
    hatched.setBrush(QPalette::Window, QBrush(hatched.color(QPalette::Mid), Qt::BDiagPattern));
    shpValue->setPalette(hatched);
    shpValue->setAutoFillBackground(true);
    shpValue->hide();
    txtValue = place(new QLineEdit(frmValue), "txtValue", twipsRect(90, 270, 2715, 285));
    txtValue->setFont(arialBold());
    txtValue->setEnabled(false);

    QRect covered;
    const std::array frames{frmDataSize, frmComparisonType, frmCompareTo, frmDataType, frmValue};
    for (const QGroupBox* box : frames) {
        covered |= box->geometry();
    }
    setGeometry(covered);
    for (QGroupBox* box : frames) {
        box->move(box->pos() - covered.topLeft());
    }
}

void SearchOptions::selectStoredOptions() {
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

bool SearchOptions::eventFilter(QObject* watched, QEvent* event) {
    // The box keeps its own undo and redo of the typing, keys the value's filter would drop
    // as control characters; the window's Ctrl+Z waits until the focus leaves the box.
    if (watched == txtValue && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            return false;
        }
        return filterKeyPress(*txtValue, *key,
                              [this](char16_t& typed) { txtValue_KeyPress(typed); });
    }
    if (watched == txtValue && event->type() == QEvent::FocusOut) {
        // Focus that goes to another program or to the box's own menu has not left the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtValue_LostFocus();
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchOptions::optionClicked(const OptionButtonDesign& option) {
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

void SearchOptions::txtValue_KeyPress(char16_t& key) {
    key = filterValueKey(txtValue->text().toStdString(), key);
}

void SearchOptions::txtValue_LostFocus() {
    const CheckedValue checked =
        checkValue(txtValue->text().toStdString(), m_state.dataSize, m_state.dataType);
    if (checked.beep) {
        m_ui.beep();
    }
    if (checked.changed) {
        txtValue->setText(QString::fromStdString(checked.text));
    }
}

// Size and signedness stay as chosen until the search starts afresh, or until Undo takes back
// the pass that locked them.
void SearchOptions::lockSizeAndType(bool locked) {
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

}  // namespace trovelight
