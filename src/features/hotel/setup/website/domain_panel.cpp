/*
 * Lets the hotel edit its web address in two cards, a free name under the shared domain and a
 * domain of its own, and asks for checking or saving by signal. What is typed lives in the two
 * fields, and what the service last reported lives in m_loaded. refresh() derives the hints,
 * notices and visibility from both, and runs on each text change and each new loaded state. The
 * panel does no sending itself: its owner reads draft() and shows progress through setChecking()
 * and setSaving(). Enter and the save shortcut are caught here so that they save this address and
 * not the page around it.
 */
#include "features/hotel/setup/website/domain_panel.h"

#include "features/hotel/setup/website/website_text.h"

#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/card.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

// Builds an icon and bold title on the left, with the optional chip pushed to the right edge by
// the stretch. Adding the chip to the layout moves it under the heading row, so it is shown and
// destroyed with the card.
QWidget *cardHeading(Glyph glyph, const QString &title, QWidget *parent, QLabel *chip = nullptr)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(icons::label(glyph, 20, ui::color(ui::ColorRole::primary), row));
    QLabel *text = ui::label(title, ui::TextRole::body, row);
    ui::setEmphasis(text, true);
    layout->addWidget(text);
    layout->addStretch(1);
    if (chip)
        layout->addWidget(chip);
    return row;
}

} // namespace

DomainPanel::DomainPanel(QWidget *parent)
    : QWidget(parent), m_name(new ui::FormField(QStringLiteral("siteSubdomain"), tr("Name"), this)),
      m_baseDomain(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("siteBaseDomain"))),
      m_noBase(new ui::Notice(ui::Tone::warning, QStringLiteral("siteNoBaseDomain"), this)),
      m_siteLine(ui::wrappedLabel(QString(), ui::TextRole::helper, this, QStringLiteral("siteAddressLine"))),
      m_chip(ui::label(QString(), ui::TextRole::chip, this, QStringLiteral("siteDomainChip"))),
      m_domain(new ui::FormField(QStringLiteral("siteCustomDomain"), tr("Domain you own"), this)),
      m_steps(new ui::Notice(ui::Tone::info, QStringLiteral("siteDnsSteps"), this)),
      m_check(new ui::BusyButton(QStringLiteral("checkDomain"), tr("Check domain"), this,
                                 ui::ButtonRole::outlined)),
      m_save(new ui::BusyButton(QStringLiteral("saveWebAddress"), tr("Save web address"), this))
{
    setObjectName(QStringLiteral("siteDomainPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(ui::label(tr("Your web address"), ui::TextRole::title, this));
    column->addWidget(ui::wrappedLabel(tr("Give your website a proper address guests can type or click."),
                                       ui::TextRole::helper, this));

    auto *free = new ui::Card(this, QStringLiteral("siteFreeAddress"));
    free->add(cardHeading(Glyph::language, tr("Free address"), free));
    m_name->setHint(tr("seaside"));
    auto *nameRow = new QWidget(free);
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(6);
    nameLayout->addWidget(m_name, 1);
    // The label was created as a child of the panel; it moves into the name row so that the shared
    // domain reads on directly from the name field.
    m_baseDomain->setParent(nameRow);
    nameLayout->addWidget(m_baseDomain, 0, Qt::AlignVCenter);
    free->add(nameRow);
    m_noBase->setGlyph(Glyph::warningAmber);
    m_noBase->setText(
        tr("The platform owner hasn't set the shared website domain yet, so this free address isn't "
           "live. Your ?book= link above works in the meantime."));
    free->add(m_noBase);
    free->add(m_siteLine);
    column->addWidget(free);

    auto *own = new ui::Card(this, QStringLiteral("siteOwnDomain"));
    own->add(cardHeading(Glyph::language, tr("Use your own domain"), own, m_chip));
    m_domain->setHint(tr("book.yourhotel.com"));
    own->add(m_domain);
    m_steps->setTitle(tr("To make it work:"));
    own->add(m_steps);
    m_check->setBusyLabel(tr("Checking…"));
    // Goes to the card's column directly to pass an alignment; left-aligned, the button keeps its
    // natural width and does not stretch across the card.
    own->column()->addWidget(m_check, 0, Qt::AlignLeft);
    column->addWidget(own);

    m_save->setBusyLabel(tr("Saving…"));
    column->addWidget(m_save, 0, Qt::AlignLeft);

    // Both fields lead to the same full refresh, so no hint depends on which one changed.
    connect(m_name->edit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_domain->edit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter in either field saves the address, never the website around it.
    connect(m_name->edit(), &QLineEdit::returnPressed, this, &DomainPanel::saveAsked);
    connect(m_domain->edit(), &QLineEdit::returnPressed, this, &DomainPanel::saveAsked);
    // So does Ctrl+S there: the website's own Ctrl+S would save the other half.
    m_name->edit()->installEventFilter(this);
    m_domain->edit()->installEventFilter(this);
    connect(m_check, &QPushButton::clicked, this, &DomainPanel::checkAsked);
    connect(m_save, &QPushButton::clicked, this, &DomainPanel::saveAsked);
    // Sets the first state from empty fields and an empty m_loaded: the check button, chip and
    // steps start hidden. It has to come after the cards are built, since it touches widgets in
    // both.
    refresh();
}

void DomainPanel::keyPressEvent(QKeyEvent *event)
{
    // A line edit emits returnPressed and then lets the key travel on to its parents. Accepting it
    // here ends that journey; otherwise the surrounding page could answer the same Enter with an
    // action of its own. The saving is done by the returnPressed connections, so nothing is
    // emitted here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DomainPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two fields' override and key press events matter; everything else takes the base
    // path untouched.
    const bool field = watched == m_name->edit() || watched == m_domain->edit();
    if (!field || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    // Both event types let through above are QKeyEvents, which is what makes this cast valid. It
    // must stay below that test.
    auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::Save))
        return QWidget::eventFilter(watched, event);
    // Taking the override keeps the page's shortcut from firing; the press then comes here.
    event->accept();
    // One press of the shortcut arrives twice, first as ShortcutOverride and then as KeyPress.
    // Emitting only on the second asks for one save, not two.
    if (event->type() == QEvent::KeyPress)
        Q_EMIT saveAsked();
    // Keeps the line edit from handling the key as well.
    return true;
}

// Replaces the loaded state and also the typed text, so unsaved typing is lost; setLoadedState()
// is the one that keeps it.
void DomainPanel::setAddress(const SiteAddress &address)
{
    // Must come before the setText() calls: each changed text runs refresh() through textChanged,
    // which reads m_loaded.
    m_loaded = address;
    m_name->edit()->setText(address.subdomain);
    m_domain->edit()->setText(address.customDomain);
    // Still needed after the two setText() calls, because setting the same text emits no
    // textChanged while the base domain or verified state may have changed.
    refresh();
}

// Takes in a new state from the service without touching the fields, so what the user is typing
// stays and only the hints around it follow.
void DomainPanel::setLoadedState(const SiteAddress &address)
{
    m_loaded = address;
    refresh();
}

AddressDraft DomainPanel::draft() const
{
    // Hands over both texts exactly as typed, outer spaces included; the trimming in refresh() is
    // for the hints only.
    return AddressDraft{.subdomain = m_name->edit()->text(), .customDomain = m_domain->edit()->text()};
}

void DomainPanel::setChecking(bool checking)
{
    m_check->setBusy(checking);
}

void DomainPanel::setSaving(bool saving)
{
    m_save->setBusy(saving);
}

void DomainPanel::refresh()
{
    // Without a shared domain the suffix is empty and the warning shows; with one, the suffix gets
    // a leading dot so that name and domain read as one address.
    const std::optional<QString> &base = m_loaded.siteBaseDomain;
    m_baseDomain->setText(base ? u'.' + *base : QString());
    m_noBase->setVisible(!base);
    ui::showText(m_siteLine, website_text::siteLine(m_name->edit()->text(), base));

    // A domain of only spaces counts as none, so the chip, the steps and the check button stay
    // hidden for it.
    const QString domain = m_domain->edit()->text().trimmed();
    const bool typed = !domain.isEmpty();
    m_chip->setVisible(typed);
    m_chip->setText(m_loaded.verified() ? tr("Pointing at us") : tr("Not verified"));
    ui::setChip(m_chip, m_loaded.verified() ? ui::Tone::success : ui::Tone::warning);
    m_steps->setVisible(typed);
    // The steps name the domain, so they are rewritten with each keystroke. When the field is
    // blank the old text may stay, as the notice is hidden.
    if (typed)
        m_steps->setText(website_text::dnsSteps(domain).join(u'\n'));
    m_check->setVisible(typed);
}

} // namespace tandivo::hotel
