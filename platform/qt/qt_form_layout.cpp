// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_form_layout.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace trovelight {
namespace {

constexpr double kDialogPointSize = 8.25;

// The face by its Windows name, else Liberation Sans, which has Arial's metrics and is the sans
// face a Linux system is sure to have.
QFont sansFont(const QString& family, double pointSize, bool bold) {
    QFont font;
    font.setFamilies({family, QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// A face made of bitmaps only draws them at their own size: on a scaled screen (QT_SCALE_FACTOR,
// a high-DPI screen) Qt lays its text out at the scaled size but draws small letters far apart.
bool drawsAtItsOwnSize(const QString& family) {
    return QFontDatabase::isSmoothlyScalable(family) ||
           qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0);
}

}  // namespace

QFont arialFont(double pointSize, bool bold) {
    return sansFont(QStringLiteral("Arial"), pointSize, bold);
}

QFont arialBold() {
    return arialFont(kDialogPointSize, true);
}

QFont dialogFont(bool bold) {
    const QString family = QStringLiteral("MS Sans Serif");
    // Debian's MS Sans Serif is a regular face in bitmaps only, from which Qt draws no bold: a
    // bold caption then takes the fallback face rather than lose its weight, and so does any
    // text on a scaled screen.
    const bool boldKept = !bold || QFontDatabase::styles(family).contains(QStringLiteral("Bold"));
    if (!boldKept || !drawsAtItsOwnSize(family)) {
        return sansFont(QStringLiteral("Liberation Sans"), kDialogPointSize, bold);
    }
    return sansFont(family, kDialogPointSize, bold);
}

void loadLayoutFonts() {
    // Debian's fonts-wine ships "MS Sans Serif" outside the folders fontconfig searches. A
    // system without it keeps the fallback of sansFont.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
}

QImage picture(const QString& name, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& pictureName, const QRect& geometry) {
    auto* button = place(new QToolButton(parent), name, geometry);
    button->setText(caption);
    button->setIcon(QIcon(QPixmap::fromImage(picture(pictureName))));
    button->setIconSize({kButtonPictureSize, kButtonPictureSize});
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace trovelight
