// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/qt/qt_ui_services.h"
#include "support/temporary_folder.h"

namespace trovelight::testing {
namespace {

// Runs `act` on the modal dialog once it is shown, while the call that showed it waits.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> act) {
    // A zero-delay timer only fires when an event loop runs. Here that is the loop of the modal
    // dialog, which runs only after the call that showed it has started to wait. `act` is captured
    // by copy because whenShown returns long before the timer fires.
    QTimer::singleShot(0, [act] {
        // qobject_cast gives null both when no modal widget is up and when it is of another type.
        // Either way the test is marked failed and nothing is clicked.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog shown";
            return;
        }
        act(*dialog);
    });
}

// In each case, clicking the box's default button must make showMessage return that button's
// answer. The "question" request asks for Yes as its default, and the Ok-only boxes default to Ok.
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
        // The callback copies the box's state before clicking. The click closes the box, and the
        // box's data cannot be read after that.
        whenShown<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.standardButtons();
            box.defaultButton()->click();
        });
        // whenShown must be set up before this call, because showMessage blocks until the box is
        // closed.
        EXPECT_EQ(services.showMessage(shown.request), shown.defaultAnswer);
        EXPECT_EQ(title, "Trovelight");
        // CR LF pairs in the request reach the box as plain LF: "First\r\nSecond" is shown as
        // "First\nSecond".
        EXPECT_EQ(text, QString::fromStdString(shown.request.text).replace("\r\n", "\n"));
        EXPECT_EQ(icon, shown.icon);
        EXPECT_EQ(buttons, shown.buttons);
    }
}

// A box is centred on its owner, frames included, or on the screen when it has none: the owner is
// the window the user is working in, a modal dialog over the main window, or else the main window
// once shown.
TEST(QtUiServices, MessageBoxStandsOverTheWindowTheUserIsWorkingIn) {
    enum class Owner { None, Main, Dialog };
    struct Case {
        const char* name;
        bool ownerSet;
        bool mainShown;
        bool dialogUp;
        Owner expected;
    };
    // The owner is set in every case but the first, yet a hidden main window still gives no owner.
    // A dialog counts as the owner whether or not the main window behind it is shown.
    const Case cases[] = {
        {"no owner yet", false, false, false, Owner::None},
        {"main window not shown yet", true, false, false, Owner::None},
        {"main window shown", true, true, false, Owner::Main},
        {"dialog over the main window", true, true, true, Owner::Dialog},
        {"dialog over a hidden main window", true, false, true, Owner::Dialog},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        // Each case builds a fresh main window and dialog at fixed places that do not match. A box
        // centred on the one cannot pass as centred on the other.
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 400, 300);
        mainWindow.setVisible(shown.mainShown);
        QtUiServices services;
        if (shown.ownerSet) {
            services.setOwner(&mainWindow);
        }
        QDialog dialog(&mainWindow);
        dialog.setGeometry(300, 250, 240, 160);
        // QPointer turns null if the widget it points to is destroyed, so a dangling parent cannot
        // be read after the box is gone.
        QPointer<QWidget> boxOwner;
        bool boxShown = false;
        QRect boxOuter;
        QSize boxFrame;
        const auto showBox = [&] {
            whenShown<QMessageBox>([&](QMessageBox& box) {
                boxShown = true;
                boxOwner = box.parentWidget();
                boxOuter = box.frameGeometry();
                boxFrame = boxOuter.size() - box.size();
                box.defaultButton()->click();
            });
            services.showMessage({"Any changes will be update in next search!"});
        };
        if (shown.dialogUp) {
            // A box over the dialog must be shown while dialog.exec() runs, so it is posted to
            // that loop with the dialog as its context. accept() then ends exec() once showMessage
            // has returned.
            QTimer::singleShot(0, &dialog, [&] {
                showBox();
                dialog.accept();
            });
            dialog.exec();
        } else {
            showBox();
        }
        ASSERT_TRUE(boxShown);
        const QWidget* expected = shown.expected == Owner::Main     ? &mainWindow
                                  : shown.expected == Owner::Dialog ? &dialog
                                                                    : nullptr;
        EXPECT_EQ(boxOwner.data(), expected);

        // Before any window is shown the box's frame is not known, and it is centred without.
        const QRect around = expected != nullptr
                                 ? expected->frameGeometry()
                                 : QGuiApplication::primaryScreen()->availableGeometry();
        // Centring on an owner leaves 1 pixel for rounding when a gap is halved. On the screen,
        // the box is placed without its frame, so its frame size is the slack.
        const QSize slack = expected != nullptr ? QSize(1, 1) : boxFrame;
        // Being centred means the gap left of the box equals the gap to its right. For example, an
        // owner spanning x 40..439 and a box spanning x 100..379 gives gaps of 60 and 60, a
        // difference of 0.
        EXPECT_LE(std::abs((boxOuter.left() - around.left()) - (around.right() - boxOuter.right())),
                  slack.width());
        EXPECT_LE(std::abs((boxOuter.top() - around.top()) - (around.bottom() - boxOuter.bottom())),
                  slack.height());
    }
}

// The window manager draws the title between the window's icon and three buttons, each about as
// wide as the title bar is high; a box as narrow as a short message showed "T..." of its title.
// Widened, it stays centred on its owner.
TEST(QtUiServices, MessageBoxIsWideEnoughForItsTitle) {
    struct Case {
        const char* name;
        MessageRequest request;
    };
    // The "short message" box would be narrower than its title bar needs. The "long title" case
    // passes a title of its own as the request's fifth field, and the title is longer than the
    // message.
    const Case cases[] = {
        {"short message", {"53\r\nFile not found", MessageButtons::Ok, MessageIcon::None}},
        {"long title",
         {"Done", MessageButtons::Ok, MessageIcon::Information, MessageAnswer::Ok,
          "Trovelight - a title much longer than the message"}},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 400, 300);
        mainWindow.show();
        QtUiServices services;
        services.setOwner(&mainWindow);
        int width = 0;
        int neededWidth = 0;
        QRect boxOuter;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            QFont titleFont = box.font();
            titleFont.setBold(true);
            // The title's width in bold, plus four title-bar heights for the icon and the three
            // buttons. For example, a 100-pixel title with 20-pixel bars needs 180 pixels.
            neededWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
                          4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            width = box.width();
            boxOuter = box.frameGeometry();
            box.defaultButton()->click();
        });
        services.showMessage(shown.request);
        EXPECT_GE(width, neededWidth);
        const QRect around = mainWindow.frameGeometry();
        // Widening the box must not move it off centre on the main window.
        EXPECT_LE(std::abs((boxOuter.left() - around.left()) - (around.right() - boxOuter.right())),
                  1);
    }
}

TEST(QtUiServices, MessageBoxShowsTheNormalPointerWhileTheWindowIsBusy) {
    QtUiServices services;
    // BusyPointer sets a wait cursor for the application. While the box is up the pointer must be
    // the arrow, and the wait cursor must be back once the box is closed.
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
    // Once the guard is destroyed, no application cursor override is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUiServices, FileDialogReturnsALinkAsItselfAndStartsAtTheLastChoice) {
    const TemporaryFolder folder;
    const std::string target = folder.write("target.sav", {1, 2, 3});
    const std::string link = folder.file("link.sav");
    // The picked file is a symbolic link to a real file. The dialog must hand back the link's own
    // path, not the path of its target.
    std::filesystem::create_symlink(target, link);
    QtUiServices services;
    const OpenFileRequest request{"Open savegame file", "All files (*.*)", "*.*"};

    QString title;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool followsLinks = true;
    // The first dialog records how it was set up, then picks the link and accepts.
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
    // The path is compared as std::filesystem paths, so the result must name the link and not the
    // target it points to.
    EXPECT_EQ(std::filesystem::path(picked->path), std::filesystem::path(link));
    EXPECT_EQ(picked->shortName, "link.sav");

    QStringList offered;
    // The second dialog opens with the previous choice already selected. Rejecting it must make
    // openFile return no file.
    whenShown<QFileDialog>([&](QFileDialog& dialog) {
        offered = dialog.selectedFiles();
        dialog.reject();
    });
    EXPECT_FALSE(services.openFile(request).has_value());
    EXPECT_EQ(offered, QStringList{QString::fromStdString(link)});
}

}  // namespace
}  // namespace trovelight::testing
