// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/qt_ui_services.h"
#include "support/temporary_folder.h"

namespace trovelight::testing {
namespace {

// Runs `act` on the modal dialog once it is shown, while the call that showed it waits.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> act) {
    // The zero-delay timer only fires inside the modal dialog's own event loop, after the call
    // that showed it has started to wait. `act` is copied into the lambda because whenShown has
    // returned by then.
    QTimer::singleShot(0, [act] {
        // When no modal widget is up, or it is of another type, qobject_cast gives null and the
        // test is marked failed.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog shown";
            return;
        }
        act(*dialog);
    });
}

// For each request, the icon and buttons it must show, and the answer that clicking its default
// button must return.
TEST(QtUiServices, MessageBoxCarriesTitleTextButtonsAndIcon) {
    struct Case {
        const char* name;
        MessageRequest request;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        MessageAnswer defaultAnswer;
    };
    const Case cases[] = {
        {"question",
         {"First\r\nSecond", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::Yes},
         QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No,
         MessageAnswer::Yes},
        {"failure",
         {"53\r\nFile not found", MessageButtons::Ok, MessageIcon::None},
         QMessageBox::NoIcon,
         QMessageBox::Ok,
         MessageAnswer::Ok},
        {"critical",
         {"None", MessageButtons::Ok, MessageIcon::Critical},
         QMessageBox::Critical,
         QMessageBox::Ok,
         MessageAnswer::Ok},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        QtUiServices services;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // The box's state is read before the click, because the click closes the box.
        whenShown<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.standardButtons();
            box.defaultButton()->click();
        });
        // The callback must already be set up here, since showMessage waits until the box is
        // closed.
        EXPECT_EQ(services.showMessage(shown.request), shown.defaultAnswer);
        EXPECT_EQ(title, "Trovelight");
        // Line breaks written as CR LF are shown as LF alone.
        EXPECT_EQ(text, QString::fromStdString(shown.request.text).replace("\r\n", "\n"));
        EXPECT_EQ(icon, shown.icon);
        EXPECT_EQ(buttons, shown.buttons);
    }
}

TEST(QtUiServices, MessageBoxShowsTheNormalPointerWhileTheWindowIsBusy) {
    QtUiServices services;
    // While the guard lives, the application shows a wait cursor. The box must show the arrow over
    // itself and bring the wait cursor back after it closes.
    const BusyPointer busy(services);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Qt::CursorShape overBox = Qt::WaitCursor;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        overBox = QApplication::overrideCursor()->shape();
        box.defaultButton()->click();
    });
    services.showMessage({"Done"});
    EXPECT_EQ(overBox, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST(QtUiServices, BusyPointerGoesWithItsGuard) {
    QtUiServices services;
    { const BusyPointer busy(services); }
    // Destroying the guard removes the override it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiServices, FileDialogReturnsALinkAsItselfAndStartsAtTheLastChoice) {
    const TemporaryFolder folder;
    const std::string target = folder.write("target.sav", {1, 2, 3});
    const std::string link = folder.file("link.sav");
    // The file picked is a symbolic link, and the dialog must not swap it for its target.
    std::filesystem::create_symlink(target, link);
    QtUiServices services;
    const OpenFileRequest request{"Open savegame file", "All files (*.*)", "*.*"};

    QString title;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool followsLinks = true;
    // Records the dialog's title, mode and link option, then accepts with the link picked.
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        mode = dialog.fileMode();
        followsLinks = !dialog.testOption(QFileDialog::DontResolveSymlinks);
        dialog.selectFile(QString::fromStdString(link));
        static_cast<QDialog&>(dialog).accept();
    });
    const auto picked = services.openFile(request);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(title, "Open savegame file");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_FALSE(followsLinks);
    // The returned path names the link itself, and shortName is its file name alone.
    EXPECT_EQ(std::filesystem::path(picked->path), std::filesystem::path(link));
    EXPECT_EQ(picked->shortName, "link.sav");

    QStringList offered;
    // The next dialog starts on the last choice. Rejecting it gives no file.
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        offered = dialog.selectedFiles();
        dialog.reject();
    });
    EXPECT_FALSE(services.openFile(request).has_value());
    EXPECT_EQ(offered, QStringList{QString::fromStdString(link)});
}

}  // namespace
}  // namespace trovelight::testing
