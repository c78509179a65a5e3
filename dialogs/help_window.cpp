// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/help_window.h"

#include <QHBoxLayout>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace trovelight {
namespace {

const QString kScheme = QStringLiteral("chm");
constexpr QSize kWindowSize{640, 520};

QToolButton* navigationButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

// A help file holds no checksum, and one damaged inside its compressed pages gives a page's
// length of garbage as readily as the page. A page is shown only if it reads as the text of one:
// UTF-8 without control characters, from a tag to a tag.
bool isPageText(const std::string& bytes) {
    const bool controlFree = std::ranges::none_of(bytes, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
    });
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text =
        QString(utf8.decode(QByteArrayView(bytes.data(), std::ssize(bytes)))).trimmed();
    return controlFree && !utf8.hasError() && text.startsWith(u'<') && text.endsWith(u'>');
}

}  // namespace

QUrl helpUrl(const QString& objectPath) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(objectPath);
    return url;
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("helpBrowser"));
    // Every link is followed here, inside the file; none is handed to the desktop.
    setOpenExternalLinks(false);
}

void HelpBrowser::setFile(std::optional<ChmFile> file, const QString& path) {
    m_file = std::move(file);
    m_path = path;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? m_page.resolved(name) : name;
    if (url.scheme() != kScheme) {
        return {};
    }
    if (!m_file) {
        return type == QTextDocument::HtmlResource ? QVariant(unreadableFilePage()) : QVariant();
    }
    if (type == QTextDocument::HtmlResource) {
        m_page = url;
    }
    const auto bytes = m_file->read(url.path().toStdString());
    if (type == QTextDocument::HtmlResource && !(bytes && isPageText(*bytes))) {
        return unreadablePage(url.path());
    }
    if (!bytes) {
        return {};
    }
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// A page the file names but cannot give would leave the window blank, with no word of why.
QString HelpBrowser::unreadablePage(const QString& objectPath) const {
    return QStringLiteral(
               "<p>The help page %1 cannot be read from %2: the file is damaged or "
               "incomplete.</p>")
        .arg(objectPath.toHtmlEscaped(), m_path.toHtmlEscaped());
}

QString HelpBrowser::unreadableFilePage() const {
    return QStringLiteral(
               "<p>The help cannot be read from %1: the file is damaged or incomplete, or is not "
               "a help file.</p>")
        .arg(m_path.toHtmlEscaped());
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/help.svg")));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWindowSize);

    auto* contents = navigationButton(this, "helpContents", QStringLiteral("&Contents"));
    auto* back = navigationButton(this, "helpBack", QStringLiteral("&Back"));
    auto* forward = navigationButton(this, "helpForward", QStringLiteral("&Forward"));
    m_browser = new HelpBrowser(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(m_browser);

    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
}

void HelpWindow::showFile(std::optional<ChmFile> file, const QString& path) {
    // A file that names no page to start from has lost its #SYSTEM record.
    if (file && file->system().defaultTopic.empty()) {
        file.reset();
    }
    const std::string title = file ? file->system().title : std::string();
    setWindowTitle(title.empty() ? QStringLiteral("Help") : QString::fromStdString(title));
    m_home =
        helpUrl(file ? QString::fromStdString(file->system().defaultTopic) : QStringLiteral("/"));
    m_browser->setFile(std::move(file), path);
    showContents();
    // Back would lead to a page of the file shown before, read from this one.
    m_browser->clearHistory();
}

QString HelpWindow::topic() const {
    return m_browser->source().path();
}

// The same address again would keep the page as it was, though the file may be another now.
void HelpWindow::showContents() {
    if (m_browser->source() == m_home) {
        m_browser->reload();
    } else {
        m_browser->setSource(m_home);
    }
}

void showHelp(QWidget* owner, const QString& path) {
    std::error_code error;
    if (!std::filesystem::exists(path.toStdString(), error)) {
        return;
    }
    auto* window = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new HelpWindow(owner);
    }
    window->showFile(ChmFile::open(path.toStdString()), path);
    // A minimised window comes back as it stood before, maximised or not.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace trovelight
