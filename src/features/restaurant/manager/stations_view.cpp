/*
 * Shows the stations as a column of cards between a help text and an "Add station" button. The
 * constructor builds the fixed parts once; setStations() swaps the cards, and m_shown remembers
 * which ones to remove next time. The view changes no station itself: its buttons emit editAsked
 * or deleteAsked with the station concerned, and the owner passes a new list when there is one.
 */
#include "features/restaurant/manager/stations_view.h"

#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::restaurant {

namespace {

// As the button shows just an icon, the tip also serves as its accessible name. The colour sets
// the removal apart from the edit.
QToolButton *cardButton(const QString &name, Glyph glyph, const QString &tip, ui::ColorRole colour,
                        QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, 22, ui::color(colour)));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

StationsView::StationsView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stationsView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the view, which lets the help text wrap instead of running
    // off to the side.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 8, 16);
    column->setSpacing(10);
    column->addWidget(ui::label(tr("Preparation stations"), ui::TextRole::title, content));
    column->addWidget(ui::wrappedLabel(
        tr("Each station — the main kitchen, the bar — can have its own network printer. Assign a station to "
           "each product and its tickets print there. Silent printing needs the free printing relay running "
           "on a computer of your local network."),
        ui::TextRole::helper, content, QStringLiteral("stationsHelp")));
    // A layout of its own for the cards, so that new ones can be appended and still land above the
    // "Add station" button.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(8);
    column->addLayout(m_cards);
    auto *add = ui::button(ui::ButtonRole::outlined, QStringLiteral("addStation"), tr("Add station"), content,
                           Glyph::add);
    // No station in the signal means a new one; the cards send theirs with the same signal.
    connect(add, &QPushButton::clicked, this, [this] { Q_EMIT editAsked(std::nullopt); });
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QString StationsView::printerLine(const PrepStation &station)
{
    if (!station.hasPrinter())
        return tr("No printer — shows on Kitchen Display only");
    // Both values go into one arg() call, so a "%2" within the host would not be taken for the
    // port's place.
    return tr("Printer %1:%2").arg(station.printerHost, station.printerPort.value_or(QStringLiteral("9100")));
}

// The card is made without a parent and gets one when setStations() adds it to the layout.
QWidget *StationsView::card(const PrepStation &station)
{
    auto *card = new ui::Card(nullptr, QStringLiteral("stationCard"));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(icons::label(Glyph::print, 24, ui::color(ui::ColorRole::primary), card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = ui::label(station.name, ui::TextRole::rowTitle, card, QStringLiteral("stationTitle"));
    texts->addWidget(name);
    texts->addWidget(ui::label(printerLine(station), ui::TextRole::caption, card, QStringLiteral("stationPrinter")));
    row->addLayout(texts, 1);
    QToolButton *edit = cardButton(QStringLiteral("editStation"), Glyph::edit, tr("Edit station"),
                                   ui::ColorRole::primary, card);
    QToolButton *remove = cardButton(QStringLiteral("deleteStation"), Glyph::deleteOutline, tr("Remove station"),
                                     ui::ColorRole::error, card);
    row->addWidget(edit);
    row->addWidget(remove);
    card->column()->addLayout(row);
    // The station is captured by value, so the card can still send it after the caller's list is
    // gone. The card shows and sends the station as it was when the card was made.
    connect(edit, &QToolButton::clicked, this, [this, station] { Q_EMIT editAsked(station); });
    connect(remove, &QToolButton::clicked, this, [this, station] { Q_EMIT deleteAsked(station); });
    return card;
}

// Replaces the cards as a whole, in the order of the list; an empty list leaves just the help text
// and the button.
void StationsView::setStations(const QList<PrepStation> &stations)
{
    for (QWidget *old : std::as_const(m_shown)) {
        // Hidden now and deleted from the event loop, so a card whose button signal is still being
        // handled outlives that signal.
        old->hide();
        old->deleteLater();
    }
    // Dropped before the new cards come in, or the next call would touch widgets already deleted.
    m_shown.clear();
    for (const PrepStation &s : stations) {
        QWidget *c = card(s);
        m_cards->addWidget(c);
        m_shown.append(c);
    }
}

} // namespace tandivo::restaurant
