// SPDX-License-Identifier: MIT
// Copyright (c) 2026 The Trovelight developers
#include "dialogs/about_dialog.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/qt_form_layout.h"
#include "texts/messages.h"

namespace trovelight {
namespace {

// Point size passed to arialFont for the title, version and link labels; the credit label uses
// dialogFont instead.
constexpr double kLabelPointSize = 9;
// The size asked of picture() for the program's picture inside its sunken frame.
constexpr int kPictureSize = 54;

// The sunken rule under the link: a dark grey line with a white line, twice as wide, just
// below and one pixel to the right.
class EtchedRule final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Drawn across the widget's full width on each paint: a one-pixel grey row at the top, then a
    // white band from x=1 over rows 1 and 2, which is why the widget is given a height of 3.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
        painter.fillRect(1, 1, width() - 1, 2, Qt::white);
    }
};

// Builds a top-left aligned label at geometry; the text is converted through its data and size,
// since a string_view need not end in a null.
QLabel* label(QWidget* parent, const char* name, std::string_view text, const QRect& geometry,
              const QFont& font) {
    auto* shown = place(
        new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), parent),
        name, geometry);
    shown->setFont(font);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return shown;
}

// Sets the palette's WindowText role, the one a QLabel draws its text in, and leaves the rest of
// the label's palette as it was.
void colour(QLabel* label, const QColor& textColour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColour);
    label->setPalette(palette);
}

}  // namespace

// The two setting names and SearchState members tell PlacedDialog where this dialog's X and Y
// position is kept. QLabel has no click signal, so the link's clicks come through eventFilter.
AboutDialog::AboutDialog(QWidget* owner, SearchState& state, modRegistry& settings, UiServices& ui,
                         const ScreenTwips& screen)
    : PlacedDialog(owner,
                   {SettingName::kAboutWindowX, SettingName::kAboutWindowY,
                    &SearchState::aboutWindowX, &SearchState::aboutWindowY},
                   state, settings, screen),
      m_ui(ui) {
    buildLayout();
    connect(cmdOK, &QPushButton::clicked, this, &AboutDialog::cmdOK_Click);
    lblWeb->installEventFilter(this);
    // Runs only after buildLayout, so the position is restored for a dialog whose fixed size is
    // already set.
    Form_Load();
}

void AboutDialog::buildLayout() {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Trovelight"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/about.svg")));
    setFont(dialogFont(false));
    setFixedSize(twipsRect(0, 0, 3765, 1770).size());

    picIcon = place(new QLabel(this), "picIcon", twipsRect(240, 270, 870, 870));
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setPixmap(QPixmap::fromImage(picture(QStringLiteral("trovelight"), kPictureSize)));

    const QFont labelFont = arialFont(kLabelPointSize, true);
    lblTitle = label(this, "lblTitle", "Trovelight", twipsRect(1230, 270, 3885, 300), labelFont);
    colour(lblTitle, Qt::black);
    lblVersion =
        label(this, "lblVersion", "Version 1.0", twipsRect(1260, 540, 3885, 225), labelFont);
    // The link shows the same kHomePage text that lblWeb_Click opens, so what is shown and what
    // opens cannot differ; blue and a pointing hand mark it as a link.
    lblWeb = label(this, "lblWeb", messages::kHomePage, twipsRect(1260, 900, 2535, 285), labelFont);
    colour(lblWeb, QColor(0, 0, 255));
    lblWeb->setCursor(Qt::PointingHandCursor);

    // The rule runs from its first line's start to the lines' common end, three pixels high.
    Line1 = place(new EtchedRule(this), "Line1",
                  QRect(pixels(90), pixels(1185), pixels(3727) - pixels(90), 3));

    lblDisclaimer = label(this, "lblDisclaimer", messages::kAboutCredit,
                          twipsRect(255, 1365, 3870, 375), dialogFont(false));
    colour(lblDisclaimer, Qt::black);

    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK",
                  twipsRect(2445, 1365, 1260, 345));
    // OK is the default button, so Enter closes the dialog, and it starts with the focus.
    cmdOK->setDefault(true);
    cmdOK->setFocus();
}

void AboutDialog::Form_Load() {
    restorePosition();
}

void AboutDialog::cmdOK_Click() {
    accept();
}

// Whatever opens the page, or fails to, the dialog stays open.
void AboutDialog::lblWeb_Click() {
    m_ui.openUrl(std::string(messages::kHomePage));
}

// Only a left-button release that lands inside the link opens it, so pressing on the link and
// dragging off it does nothing; that release is consumed, and every other event goes on to
// PlacedDialog.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblWeb && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        lblWeb->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        lblWeb_Click();
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

// Saves the dialog's position as it closes, for the next restorePosition.
void AboutDialog::Form_QueryUnload() {
    storePosition();
}

}  // namespace trovelight
