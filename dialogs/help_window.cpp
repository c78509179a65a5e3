// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/help_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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

void HelpBrowser::setFile(ChmFile file, const QString& path) {
    m_file = std::move(file);
    m_path = path;
    clearHistory();
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? m_page.resolved(name) : name;
    if (!m_file || url.scheme() != kScheme) {
        return {};
    }
    if (type == QTextDocument::HtmlResource) {
        m_page = url;
    }
    const auto bytes = m_file->read(url.path().toStdString());
    if (bytes) {
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
    return type == QTextDocument::HtmlResource ? QVariant(unreadablePage(url.path())) : QVariant();
}

// A page the file names but cannot give would leave the window blank, with no word of why.
QString HelpBrowser::unreadablePage(const QString& objectPath) const {
    return QStringLiteral(
               "<p>The help page %1 cannot be read from %2: the file is damaged or "
               "incomplete.</p>")
        .arg(objectPath.toHtmlEscaped(), m_path.toHtmlEscaped());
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

void HelpWindow::showFile(ChmFile file, const QString& path) {
    const ChmSystem& system = file.system();
    setWindowTitle(system.title.empty() ? QStringLiteral("Help")
                                        : QString::fromStdString(system.title));
    m_home = helpUrl(QString::fromStdString(system.defaultTopic));
    m_browser->setFile(std::move(file), path);
    showContents();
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
    auto file = ChmFile::open(path.toStdString());
    if (!file || file->system().defaultTopic.empty()) {
        return;
    }
    auto* window = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new HelpWindow(owner);
    }
    window->showFile(*std::move(file), path);
    // A minimised window comes back as it stood before, maximised or not.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace trovelight
