// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>

#include "dialogs/help_window.h"
#include "mainwindow/main_window_fixture.h"

namespace trovelight::testing {
namespace {

// The toolbar's commands on the real main window, with the settings in the window's own hive.
class ToolbarCommandsTest : public MainWindowTest {
protected:
    // Runs the command of `key` and gives the name of the modal dialog it showed, if any.
    // `step` runs while the dialog is up; the dialog must be closed by then.
    std::optional<QString> press(const QString& key,
                                 const std::function<void(QDialog&)>& step = closeDialog) {
        std::optional<QString> shown;
        QMetaObject::invokeMethod(
            qApp,
            [&shown, &step] {
                QPointer<QDialog> dialog =
                    qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) {
                    return;
                }
                shown = dialog->objectName();
                EXPECT_EQ(dialog->parentWidget()->objectName(), "frmMain");
                step(*dialog);
                if (dialog && dialog->isVisible()) {
                    ADD_FAILURE() << "the dialog is still open";
                    dialog->done(QDialog::Rejected);
                }
            },
            Qt::QueuedConnection);
        window().Toolbar_ButtonClick(key);
        // When no dialog came up, the step has yet to run and find none.
        QCoreApplication::sendPostedEvents();
        return shown;
    }
    static void closeDialog(QDialog& dialog) { dialog.close(); }

    const HelpWindow* helpWindow() const {
        return window().findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(ToolbarCommandsTest, EachKeyRunsItsCommandAndOnlyInItsOwnCase) {
    struct Case {
        const char* key;
        std::optional<QString> dialog;
        bool help;
        std::size_t filePicks;
    };
    const Case cases[] = {
        {"Options", QStringLiteral("frmOptions"), false, 0},
        {"About", QStringLiteral("frmAbout"), false, 0},
        {"Help", std::nullopt, true, 0},
        {"Savegame", std::nullopt, false, 1},
        {"options", std::nullopt, false, 0},
        {"ABOUT", std::nullopt, false, 0},
        {"help", std::nullopt, false, 0},
        {"SaveGame", std::nullopt, false, 0},
        {"", std::nullopt, false, 0},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.key);
        openWindow();
        ui.forgetShown();
        const std::size_t picksBefore = ui.fileRequests().size();
        EXPECT_EQ(press(QString::fromLatin1(expected.key)), expected.dialog);
        EXPECT_EQ(helpWindow() != nullptr && helpWindow()->isVisible(), expected.help);
        EXPECT_EQ(ui.fileRequests().size() - picksBefore, expected.filePicks);
        EXPECT_TRUE(ui.shown().empty());
    }
}

TEST_F(ToolbarCommandsTest, HelpOpensTheFileBesideTheProgramAtItsDefaultTopic) {
    click("Help");
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_EQ(helpWindow()->topic(), "/index.html");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ToolbarCommandsTest, OptionsOkStoresTheCodesAndSaysSo) {
    press(QStringLiteral("Options"), [](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("optAddressHex")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    EXPECT_EQ(state.showAddressAs, ShowAddressAs::kHexadecimal);
    EXPECT_EQ(stored(SettingName::kShowAddressAs), ShowAddressAs::kHexadecimal);
    EXPECT_THAT(ui.shownTexts(),
                ::testing::ElementsAre("Any changes will be update in next search!"));
    // The next opening is a new dialog that shows the stored choice.
    press(QStringLiteral("Options"), [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("optFirstlyDecimal0"))->isEnabled());
        dialog.close();
    });
}

// Options and About first show the dialog that start-up made, hidden; closing destroys it, and
// the next command makes a new one.
TEST_F(ToolbarCommandsTest, FirstCommandShowsTheDialogMadeAtStartUp) {
    for (const char* key : {"Options", "About"}) {
        SCOPED_TRACE(key);
        const QString name = QStringLiteral("frm") + QString::fromLatin1(key);
        const QPointer<QDialog> madeAtStartUp = control<QDialog>(name.toLatin1().constData());
        ASSERT_FALSE(madeAtStartUp.isNull());
        EXPECT_FALSE(madeAtStartUp->isVisible());
        EXPECT_EQ(press(QString::fromLatin1(key),
                        [&madeAtStartUp](QDialog& dialog) {
                            EXPECT_EQ(&dialog, madeAtStartUp.data());
                            dialog.close();
                        }),
                  name);
        EXPECT_TRUE(madeAtStartUp.isNull());
        EXPECT_EQ(window().findChild<QDialog*>(name), nullptr);
        EXPECT_EQ(press(QString::fromLatin1(key)), name);
    }
}

TEST_F(ToolbarCommandsTest, DialogsReopenWhereTheyWereClosedAfterARestart) {
    for (const char* key : {"Options", "About"}) {
        SCOPED_TRACE(key);
        press(QString::fromLatin1(key), [](QDialog& dialog) {
            dialog.move(70, 90);
            QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        state = SearchState();
        openWindow();
        press(QString::fromLatin1(key), [](QDialog& dialog) {
            EXPECT_EQ(dialog.pos(), QPoint(70, 90));
            dialog.close();
        });
    }
}

}  // namespace
}  // namespace trovelight::testing
