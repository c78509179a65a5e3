// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>

#include "mainwindow/main_window.h"
#include "platform/qt/qt_form_layout.h"

namespace trovelight {
namespace {

constexpr int kSeparatorWidth = 8;

// The grey picture is the coloured one drained of colour, so the two always match.
QImage greyPicture(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return image;
}

// Grey while the mouse is elsewhere, coloured while it is over the button.
QIcon toolbarIcon(const QString& name) {
    const QImage coloured = picture(name);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(greyPicture(coloured)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(coloured), QIcon::Active);
    return icon;
}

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
    setFixedSize(client.size());
    setGeometry(client);

    buildToolbar();

    const QFont frameFont = dialogFont(true);
    frmAddresses = frame(this, "frmAddresses", QStringLiteral("Addresses:"),
                         twipsRect(90, 900, 5145, 3165), arialBold());
    lstAddress = place(new QTreeWidget(frmAddresses), "lstAddress", twipsRect(90, 270, 4965, 2805));
    lstAddress->setFont(arialBold());
    lstAddress->setColumnCount(3);
    lstAddress->setHeaderLabels({QStringLiteral("Address:"), QStringLiteral("Current Value:"),
                                 QStringLiteral("Previous Value:")});
    lstAddress->setColumnWidth(0, pixels(1650));
    lstAddress->setColumnWidth(1, pixels(1600));
    lstAddress->setColumnWidth(2, pixels(1600));
    lstAddress->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lstAddress->header()->setSectionsMovable(false);
    lstAddress->header()->setStretchLastSection(false);
    lstAddress->setRootIsDecorated(false);
    lstAddress->setUniformRowHeights(true);
    lstAddress->setAllColumnsShowFocus(true);
    // Several rows can be selected for the menu's Copy.
    lstAddress->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Each frame's buttons are made right after it, as designed.
    const auto placeOptionButtons = [this](OptionFrame frame, QGroupBox* parent) {
        for (std::size_t i = 0; i < kOptionButtons.size(); ++i) {
            if (kOptionButtons.at(i).frame == frame) {
                optionButtons.at(i) = option(parent, kOptionButtons.at(i));
            }
        }
    };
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

    cmdSearch = commandButton(this, "cmdSearch", QStringLiteral("&Search"),
                              QStringLiteral("search"), twipsRect(3060, 6300, 1275, 735));
    cmdReset = commandButton(this, "cmdReset", QStringLiteral("&Reset"), QStringLiteral("reset"),
                             twipsRect(4410, 6300, 825, 735));

    StatusBar = place(new StatusPanels(this), "StatusBar", twipsRect(0, 7080, 5340, 285));

    arrangeTabOrder();
}

void MainWindow::buildToolbar() {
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
        const QString key = QString::fromLatin1(button.key);
        toolButton->setObjectName(key);
        toolButton->setText(QString::fromLatin1(button.caption));
        toolButton->setIcon(toolbarIcon(QString::fromLatin1(button.picture)));
        toolButton->setIconSize({kButtonPictureSize, kButtonPictureSize});
        toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolButton->setAutoRaise(true);
        toolButton->setFocusPolicy(Qt::NoFocus);
        toolButton->setFixedSize(buttonSize);
        connect(toolButton, &QToolButton::clicked, this, [this, key] { Toolbar_ButtonClick(key); });
        row->addWidget(toolButton);
    }
    row->addStretch();
}

void MainWindow::arrangeTabOrder() {
    std::vector<QWidget*> order{lstAddress};
    order.insert(order.end(), optionButtons.begin(), optionButtons.end());
    order.insert(order.end(), {cmdSearch, cmdReset, txtValue});
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

}  // namespace trovelight
