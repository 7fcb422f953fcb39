/*
 * Fills an in-page dialog with a scrolling text and a Close button, and takes the height of the
 * scroll area from the text, up to a fixed limit.
 */
#include "features/auth/terms_dialog.h"

#include "shared/ui/labels.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::auth {

namespace {

constexpr int kTermsBodyMaxHeight = 320;
// The card's text width: the wide dialog's less its margins.
constexpr int kTermsTextWidth = 440 - 48;

} // namespace

TermsDialog::TermsDialog(QWidget *page)
    : DialogFrame(page, {.objectName = QStringLiteral("termsDialog"),
                         .title = tr("Terms & Conditions"),
                         .width = ui::DialogWidth::wide,
                         .titleName = QStringLiteral("termsTitle"),
                         .presentation = ui::Presentation::inPage})
{
    QLabel *body = ui::wrappedLabel(bodyText(), ui::TextRole::body, this, QStringLiteral("termsBody"));
    auto *scroll = new QScrollArea(this);
    // Lets the text follow the width of the viewport and wrap there.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // Tall enough for the whole text at the card's width; scrolls beyond that.
    scroll->setMinimumHeight(std::min(body->heightForWidth(kTermsTextWidth) + 4, kTermsBodyMaxHeight));
    // A text 200 pixels high gives a minimum of 204; one of 500 gives 320, where both limits meet
    // and the rest scrolls.
    scroll->setMaximumHeight(kTermsBodyMaxHeight);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches background filling on for the widget it receives.
    // With both fills off, the card shows through.
    body->setAutoFillBackground(false);
    this->body()->addWidget(scroll, 1);

    QPushButton *close = addDismissButton(QStringLiteral("termsClose"), tr("Close"));
    setFocusProxy(close);
}

QString TermsDialog::bodyText()
{
    return tr("By creating an account you agree to use this software lawfully and to keep your login details "
              "secure. Your business data is stored to operate the service.\n\n"
              "This is a summary — your full agreement with the provider governs use of the service.");
}

} // namespace tandivo::auth
