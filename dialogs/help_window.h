// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#pragma once

#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "platform/chm_file.h"

namespace trovelight {

// Shows the pages of a compiled help file. Pages and pictures are read from the file, and links
// between them stay inside it; their addresses are "chm:" URLs of paths inside the file.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent);

    void setFile(ChmFile file);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::optional<ChmFile> m_file;
    // The page being shown: its style sheet and pictures are named relative to it, and may be
    // asked for before the browser has taken the page as its source.
    QUrl m_page;
};

// The program's help window: one per main window, left open until the user closes it.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the file's default topic.
    void showFile(ChmFile file);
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
// front, minimised or not. A file that is missing or cannot be read shows nothing, and says
// nothing.
void showHelp(QWidget* owner, const QString& path);

}  // namespace trovelight
