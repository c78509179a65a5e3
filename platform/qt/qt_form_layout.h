// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace trovelight {

// Forms are designed in twips: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// The pictures on command and toolbar buttons are this many pixels square.
inline constexpr int kButtonPictureSize = 32;

inline constexpr int pixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

// Arial has the metrics of Liberation Sans, which is what a Linux system offers under that name.
QFont arialFont(double pointSize, bool bold);
// Arial in the dialog font's size, bold, as most captions and lists are.
QFont arialBold();
// The dialog font of Windows, "MS Sans Serif" 8.25 point, where its face draws at its own size
// (a bitmap face on a screen that is not scaled), or else the nearest scalable sans face.
QFont dialogFont(bool bold);
// Makes the faces the layout names available to the program where the system has them under
// other names; run once, after the application object exists.
void loadLayoutFonts();

// Names a new control after the program's documentation and puts it in its place.
template <typename Widget>
Widget* place(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A command button that shows one of the program's pictures above its caption.
QToolButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& pictureName, const QRect& geometry);

// One of the program's pictures (":/icons/NAME.svg"), drawn square at `size` pixels.
QImage picture(const QString& name, int size = kButtonPictureSize);

}  // namespace trovelight
