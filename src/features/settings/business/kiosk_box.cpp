/*
 * Lists the links for opening the ordering screen on another device. The constructor lays out
 * fixed text around an inner column, m_rows, and setAddresses refills that column alone, either
 * with one linkRow per link or with a waiting line. m_links holds the links last shown, and
 * links() returns them.
 */
#include "features/settings/business/kiosk_box.h"

#include "features/settings/business/business_edits.h"

#include "shared/icons.h"
#include "shared/snack_bar.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::settings {

KioskBox::KioskBox(QWidget *parent) : QWidget(parent), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("kioskBox"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ui::Card(this, QStringLiteral("kioskCard"));
    outer->addWidget(card);
    QLabel *heading = ui::wrappedLabel(tr("Open this on the kiosk device (same Wi-Fi network):"),
                                       ui::TextRole::caption, card);
    ui::setEmphasis(heading, true);
    card->add(heading);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    card->column()->addLayout(m_rows);
    card->add(ui::wrappedLabel(
        tr("Save your settings first. The kiosk asks a member of staff to sign in once, then stays on the "
           "ordering screen. Open this system by its network address, not by the name \"localhost\", so that "
           "other devices can connect."),
        ui::TextRole::helper, card));
    // An empty list puts the waiting line in place until addresses arrive.
    setAddresses({});
}

void KioskBox::setAddresses(const QStringList &addresses)
{
    // takeAt hands the item over to the caller, and deleting a layout item does not delete its
    // widget, so both go here. The widget goes first because it is reached through the item.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The test below is on the links, not on the addresses: a list from which kioskUrls makes no
    // link still shows the waiting line.
    m_links = kioskUrls(addresses);
    if (m_links.isEmpty()) {
        m_rows->addWidget(ui::label(tr("Detecting network address…"), ui::TextRole::helper, this,
                                    QStringLiteral("kioskDetecting")));
        return;
    }
    for (const QString &link : std::as_const(m_links))
        m_rows->addWidget(linkRow(link));
}

QWidget *KioskBox::linkRow(const QString &link)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("kioskLinkRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *text = ui::label(link, ui::TextRole::mono, row, QStringLiteral("kioskLink"));
    // The link can also be marked and copied by hand.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(text, 1);
    auto *copy = new QToolButton(row);
    copy->setObjectName(QStringLiteral("copyKioskLink"));
    copy->setAutoRaise(true);
    copy->setIcon(icons::icon(Glyph::contentCopy, 18));
    copy->setToolTip(tr("Copy"));
    // The link is captured by value because the click comes long after this call has returned.
    connect(copy, &QToolButton::clicked, this, [this, link] {
        QGuiApplication::clipboard()->setText(link);
        SnackBar::show(this, tr("Kiosk link copied"));
    });
    layout->addWidget(copy);
    return row;
}

} // namespace tandivo::settings
