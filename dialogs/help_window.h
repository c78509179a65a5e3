// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "platform/qt/chm_file.h"

namespace trovelight {

// Shows the pages of a compiled help file. Pages and pictures are read from the file, and links
// between them stay inside it; their addresses are "chm:" URLs of paths inside the file.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent);

    // The file and where it was found, which the browser names when a page cannot be read; no
    // file for one that cannot be shown at all, of which every page says so.
    void setFile(std::optional<ChmFile> file, const QString& path);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QString unreadablePage(const QString& objectPath) const;
    QString unreadableFilePage() const;

    std::optional<ChmFile> m_file;
    QString m_path;
    // The page being shown: its style sheet and pictures are named relative to it, and may be
    // asked for before the browser has taken the page as its source.
    QUrl m_page;
};

// The program's help window: one per main window, left open until the user closes it.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the default topic of the file, which was opened from `path`; with no file, or one
    // that names no default topic, says in place of a page that the file cannot be shown.
    void showFile(std::optional<ChmFile> file, const QString& path);
    // The page shown, as a path inside the file.
    QString topic() const;

private:
    void showContents();

    HelpBrowser* m_browser = nullptr;
    QUrl m_home;
};

// The address of a path inside the help file.
QUrl helpUrl(const QString& objectPath);

// Opens the help file at its default topic in `owner`'s help window, and brings the window to the
// front, minimised or not. A missing file shows nothing and says nothing. A file that cannot be
// shown (not a help file, cut short, damaged) says so in the window, in place of the page, and so
// does a page that cannot be read; no page of a file shown before stays.
void showHelp(QWidget* owner, const QString& path);

}  // namespace trovelight
