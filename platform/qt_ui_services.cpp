// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "platform/qt_ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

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

}  // namespace

MessageAnswer QtUiServices::showMessage(const MessageRequest& request) {
    QMessageBox box(boxIcon(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text).replace(QStringLiteral("\r\n"), "\n"),
                    QMessageBox::NoButton, m_owner);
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
