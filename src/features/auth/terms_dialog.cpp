#include "features/auth/terms_dialog.h"

#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::auth {

namespace {

constexpr int kTermsCardWidth = 440;

} // namespace

TermsDialog::TermsDialog(QWidget *page) : QDialog(page)
{
    // A plain child of the page: QDialog would otherwise be a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("termsDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Terms & Conditions"));

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("termsCard"));
    ui::setSurfaceRole(card, ui::SurfaceRole::elevatedCard);
    card->setMaximumWidth(kTermsCardWidth);
    card->setMinimumWidth(std::min(kTermsCardWidth, 320));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(12);
    column->addWidget(
        ui::label(tr("Terms & Conditions"), ui::TextRole::title, card, QStringLiteral("termsTitle")));

    QLabel *body = ui::wrappedLabel(bodyText(), ui::TextRole::body, card, QStringLiteral("termsBody"));
    auto *scroll = new QScrollArea(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // Tall enough for the whole text at the card's width; scrolls beyond that.
    constexpr int kTermsBodyMaxHeight = 320;
    scroll->setMinimumHeight(std::min(body->heightForWidth(kTermsCardWidth - 48) + 4, kTermsBodyMaxHeight));
    scroll->setMaximumHeight(kTermsBodyMaxHeight);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    QPushButton *close = ui::button(ui::ButtonRole::text, QStringLiteral("termsClose"), tr("Close"), card);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);

    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    page->installEventFilter(this);
    setFocusProxy(close);
}

QString TermsDialog::bodyText()
{
    return tr("By creating an account you agree to use this software lawfully and to keep your login details "
              "secure. Your business data is stored to operate the service.\n\n"
              "This is a summary — your full agreement with the provider governs use of the service.");
}

void TermsDialog::open()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus();
}

bool TermsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QDialog::eventFilter(watched, event);
}

void TermsDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color(ui::ColorRole::scrim));
}

void TermsDialog::mousePressEvent(QMouseEvent *)
{
    // A press on the backdrop closes, as on a sheet; presses on the card stay there.
    reject();
}

} // namespace tandivo::auth
