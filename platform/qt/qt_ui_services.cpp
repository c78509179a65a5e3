// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "platform/qt/qt_screen_metrics.h"

namespace trovelight {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Yes:
            return QMessageBox::Yes;
        case MessageAnswer::No:
            return QMessageBox::No;
        case MessageAnswer::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// The pointer over a message box is the normal one even while the window behind it is busy,
// as it was on Windows where the busy pointer belonged to the main window alone.
class NormalPointer {
public:
    NormalPointer() : m_active(QApplication::overrideCursor() != nullptr) {
        if (m_active) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
    }
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;
    ~NormalPointer() {
        if (m_active) {
            QApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_active;
};

// A message box centred on its owner, or on the primary screen while it has none, frame included,
// and kept on the screen. Qt would size and centre it as it shows it, once its window is made; a
// place or size given then is taken on X11 as that of the area inside the frame, which leaves the
// box a title bar higher than the centre. Sized and placed before its window is made, the place
// is the frame's.
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void setVisible(bool visible) override {
        if (visible && !testAttribute(Qt::WA_WState_Created)) {
            centre();
        }
        QMessageBox::setVisible(visible);
    }

protected:
    // Qt fixes the box's size as it shows it, from its text and buttons.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (width() < titleWidth()) {
            setFixedSize(titleWidth(), height());
        }
    }

private:
    // The width at which the window manager shows the whole title: Qt leaves room for the title
    // alone, and a short message ("53", "File not found") then leaves "T..." of "Trovelight"
    // between the title bar's icon and its three buttons, each about as wide as the bar is high.
    int titleWidth() const {
        constexpr int kSquaresBesideTheTitle = 5;
        const QSize frame = desktopFrame(*this);
        const int barHeight = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                       frame.height() - frame.width());
        QFont titleFont = font();
        titleFont.setBold(true);
        return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
               kSquaresBesideTheTitle * barHeight;
    }

    void centre() {
        const std::vector<PixelRect> screens = QtScreenMetrics().screenAreas();
        const QWidget* owner = parentWidget();
        if (owner == nullptr && screens.empty()) {
            return;
        }
        const QRect around = owner != nullptr
                                 ? owner->frameGeometry()
                                 : QRect(screens.front().left, screens.front().top,
                                         screens.front().width, screens.front().height);
        // The size the box will take as it is shown.
        const QSize hint = sizeHint();
        resize(std::max(hint.width(), titleWidth()), hint.height());
        const QSize outer = size() + desktopFrame(*this);
        const QPoint centred(around.x() + (around.width() - outer.width()) / 2,
                             around.y() + (around.height() - outer.height()) / 2);
        move(placeOnScreen(QRect(centred, outer), screens));
    }
};

}  // namespace

// A message box is centred on its owner, or on the screen when it has none. The program speaks
// only in answer to what the user just did in one of its windows, so that window is the one on
// top: a modal dialog when one is up (Options says its changes come later), or else the owner,
// the main window, once it is shown. Before it is shown (the check of the screen at start-up),
// the message has the screen to itself. Found here, the owner needs no place in the requests.
QWidget* QtUiServices::messageOwner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return m_owner != nullptr && m_owner->isVisible() ? m_owner.data() : nullptr;
}

MessageAnswer QtUiServices::showMessage(const MessageRequest& request) {
    CentredMessageBox box(
        boxIcon(request.icon), QString::fromStdString(request.title),
        QString::fromStdString(request.text).replace(QStringLiteral("\r\n"), "\n"),
        QMessageBox::NoButton, messageOwner());
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setDefaultButton(boxButton(request.defaultAnswer));
    const NormalPointer pointer;
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

std::optional<PickedFile> QtUiServices::openFile(const OpenFileRequest& request) {
    QFileDialog dialog(m_owner, QString::fromStdString(request.title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    // Windows matches "*.*" against every name, with or without a dot; Qt needs "*" for that.
    // The pattern is hidden so the user reads the filter's name as the program words it.
    const QString pattern = request.filterPattern == "*.*"
                                ? QStringLiteral("*")
                                : QString::fromStdString(request.filterPattern);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QString::fromStdString(request.filterName) + " (" + pattern + ")");
    if (!m_lastPath.isEmpty()) {
        dialog.selectFile(m_lastPath);
    }
    const NormalPointer pointer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    m_lastPath = dialog.selectedFiles().constFirst();
    // The windows the dialog covered repaint now: a long read that the caller starts next
    // would otherwise leave pieces of the dialog on screen until it first reports progress.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return PickedFile{m_lastPath.toStdString(), QFileInfo(m_lastPath).fileName().toStdString()};
}

void QtUiServices::beep() {
    QApplication::beep();
}

void QtUiServices::openUrl(const std::string& address) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void QtUiServices::showBusyPointer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUiServices::restorePointer() {
    QApplication::restoreOverrideCursor();
}

}  // namespace trovelight
