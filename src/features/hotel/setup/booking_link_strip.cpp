/*
 * Shows the booking link of the business and copies it to the clipboard. The strip starts hidden,
 * and present() decides on each call whether it appears: a slug builds the link, fills the label
 * and shows the strip, while a missing one clears the link and hides it. The copy button and
 * link() both read the stored link, not the label.
 */
#include "features/hotel/setup/booking_link_strip.h"

#include "platform/clipboard.h"
#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

// A slug "seaview" gives "?book=seaview"; the slug is appended as it is, without any escaping.
QString bookingLink(const QString &slug)
{
    return QStringLiteral("?book=") + slug;
}

BookingLinkStrip::BookingLinkStrip(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("bookingLinkStrip"));
    ui::setTint(this, ui::ColorRole::infoContainer);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(icons::label(Glyph::language, 24, ui::color(ui::ColorRole::info), this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        ui::label(tr("Your booking page"), ui::TextRole::rowTitle, this, QStringLiteral("bookingLinkTitle")));
    m_text = ui::label(QString(), ui::TextRole::caption, this, QStringLiteral("bookingLink"));
    // Keeps the label from guessing the format: a slug with markup characters is shown literally.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_text);
    row->addLayout(texts, 1);
    QPushButton *open = ui::button(ui::ButtonRole::text, QStringLiteral("openBookingLink"), tr("Open"), this);
    QPushButton *copy = ui::button(ui::ButtonRole::text, QStringLiteral("copyBookingLink"), tr("Copy link"),
                                   this, Glyph::contentCopy);
    row->addWidget(open);
    row->addWidget(copy);
    // This build has no browser page to open for the link.
    open->setEnabled(false);
    open->setToolTip(tr("The booking page has no web address in this version."));
    // The link is read at the click, so a slug presented after construction is the one copied.
    connect(copy, &QPushButton::clicked, this, [this] {
        platform::Clipboard::current().setText(m_link);
        SnackBar::show(this, tr("Booking link copied — share it with guests."));
    });
    hide();
}

void BookingLinkStrip::present(const std::optional<QString> &slug)
{
    // A null slug and an empty one are treated alike; clearing the link keeps link() from
    // returning the previous one while the strip is hidden.
    if (!slug || slug->isEmpty()) {
        m_link.clear();
        hide();
        return;
    }
    m_link = bookingLink(*slug);
    m_text->setText(m_link);
    m_text->setToolTip(m_link);
    show();
}

} // namespace tandivo::hotel
