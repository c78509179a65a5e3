// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>

#include "mainwindow/main_window.h"
#include "platform/qt/qt_form_layout.h"

namespace trovelight {
namespace {

// Pixel width of each vertical line between toolbar button groups.
constexpr int kSeparatorWidth = 8;

// The grey picture is the coloured one drained of colour, so the two always match.
QImage greyPicture(QImage image) {
    // Converting to ARGB32 makes each scan line an array of 32-bit QRgb values whatever the source
    // format, which the cast below relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Alpha is kept, so transparent parts of the picture stay transparent in grey.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return image;
}

// Grey while the mouse is elsewhere, coloured while it is over the button.
QIcon toolbarIcon(const QString& name) {
    // Both states come from one loaded picture.
    const QImage coloured = picture(name);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(greyPicture(coloured)), QIcon::Normal);
    // Active is the mode an auto-raised tool button uses while the mouse is over it.
    icon.addPixmap(QPixmap::fromImage(coloured), QIcon::Active);
    return icon;
}

// The command buttons stay disabled until a savegame is read.
QToolButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& pictureName, const QRect& geometry) {
    auto* button = pictureButton(parent, name, caption, pictureName, geometry);
    button->setEnabled(false);
    return button;
}

}  // namespace

void MainWindow::buildLayout() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Trovelight - [1.0]"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/search.svg")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(dialogFont(false));
    // The client area stands where it was designed to; a first run leaves it there.
    const QRect client = twipsRect(2475, 2115, 5340, 7365);
    // A fixed size together with the absent maximize hint keeps the window from being resized.
    setFixedSize(client.size());
    setGeometry(client);

    buildToolbar();

    frmAddresses = new ResultList(m_session, m_ui, this);
    searchOptions = new SearchOptions(m_state, m_ui, this);
    // Made after the search options, the command buttons lie above the corner of their widget.
    cmdSearch = commandButton(this, "cmdSearch", QStringLiteral("&Search"),
                              QStringLiteral("search"), twipsRect(3060, 6300, 1275, 735));
    cmdReset = commandButton(this, "cmdReset", QStringLiteral("&Reset"), QStringLiteral("reset"),
                             twipsRect(4410, 6300, 825, 735));

    // The status bar spans the full width at the bottom: 7080 + 285 = 7365 twips, the client
    // height.
    StatusBar = place(new StatusPanels(this), "StatusBar", twipsRect(0, 7080, 5340, 285));

    arrangeTabOrder();
}

void MainWindow::buildToolbar() {
    // 810 twips tall: 780 for the buttons plus the one-pixel top and bottom margins set below.
    Toolbar = place(new QFrame(this), "Toolbar", twipsRect(0, 0, 5340, 810));
    auto* row = new QHBoxLayout(Toolbar);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(0);
    struct Button {
        const char* key;
        const char* caption;
        const char* picture;
    };
    // A null key stands for a separator.
    constexpr std::array kButtons{
        Button{"Savegame", "Savegame &File", "savegame"},
        Button{"Options", "&Options", "options"},
        Button{nullptr, nullptr, nullptr},
        Button{"Help", "&Help", "help"},
        Button{nullptr, nullptr, nullptr},
        Button{"About", "&About", "about"},
    };
    // Only the size of this rectangle is used; its origin is ignored.
    const QSize buttonSize = twipsRect(0, 0, 1245, 780).size();
    for (const Button& button : kButtons) {
        if (button.key == nullptr) {
            auto* separator = new QFrame(Toolbar);
            separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            separator->setFixedSize(kSeparatorWidth, buttonSize.height());
            row->addWidget(separator);
            continue;
        }
        auto* toolButton = new QToolButton(Toolbar);
        // The key is copied into the lambda, so each button reports its own key when clicked.
        const QString key = QString::fromLatin1(button.key);
        toolButton->setObjectName(key);
        toolButton->setText(QString::fromLatin1(button.caption));
        toolButton->setIcon(toolbarIcon(QString::fromLatin1(button.picture)));
        toolButton->setIconSize({kButtonPictureSize, kButtonPictureSize});
        toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolButton->setAutoRaise(true);
        // Toolbar buttons take no focus, so they stay out of the tab order and Enter never presses
        // them.
        toolButton->setFocusPolicy(Qt::NoFocus);
        toolButton->setFixedSize(buttonSize);
        connect(toolButton, &QToolButton::clicked, this, [this, key] { Toolbar_ButtonClick(key); });
        row->addWidget(toolButton);
    }
    // The stretch packs the buttons and separators against the left edge.
    row->addStretch();
}

void MainWindow::arrangeTabOrder() {
    const auto& buttons = searchOptions->buttons();
    // Tab order runs from the list through the option buttons, Search and Reset, and ends on the
    // value box, unlike the order of searchControls.
    std::vector<QWidget*> order{frmAddresses->list()};
    order.insert(order.end(), buttons.begin(), buttons.end());
    order.insert(order.end(), {cmdSearch, cmdReset, searchOptions->valueBox()});
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Chaining each pair sets the whole sequence, one neighbour at a time.
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

}  // namespace trovelight
