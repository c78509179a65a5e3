// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/form_layout.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

namespace trovelight {
namespace {

constexpr double kDialogPointSize = 8.25;
constexpr int kPictureSize = 32;

}  // namespace

QFont arialFont(double pointSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont dialogFont(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kDialogPointSize);
    font.setBold(bold);
    return font;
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
    button->setIcon(QIcon(QPixmap::fromImage(picture(pictureName, kPictureSize))));
    button->setIconSize({kPictureSize, kPictureSize});
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace trovelight
