// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/qt/ui_services.h"

namespace trovelight {

// The desktop's own message boxes, file dialog, beep, pointer and URL opener (xdg-open).
class QtUiServices final : public UiServices {
public:
    // The file dialog is shown over `owner` once it is set, and so are messages while no modal
    // dialog is up and the owner is shown; before that they have no owner.
    void setOwner(QWidget* owner) { m_owner = owner; }

    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<PickedFile> openFile(const OpenFileRequest& request) override;
    void beep() override;
    void openUrl(const std::string& address) override;

protected:
    void showBusyPointer() override;
    void restorePointer() override;

private:
    QWidget* messageOwner() const;

    QPointer<QWidget> m_owner;
    // The dialog offers the file chosen last as its starting point.
    QString m_lastPath;
};

}  // namespace trovelight
