/*
 * Lays out a settings tab as a scrolling, centred column that holds a settings page with an
 * optional block of parts beneath it. The page's state decides when that block is seen: it starts
 * hidden, and a handler on the page's state change shows it once the page is ready and a part was
 * added. The free functions style status pills and switch job buttons between busy and idle, and
 * keep no state of their own.
 */
#include "features/settings/integrations/service_settings_panel.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/settings_page.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::settings {

ServiceSettingsPanel::ServiceSettingsPanel(const QString &pageName, int maxWidth, QWidget *parent)
    : QWidget(parent), m_page(new ui::SettingsPage(pageName)), m_below(new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(pageName + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget(scroll);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(16, 16, 16, 24);
    auto *column = new QWidget(area);
    column->setMaximumWidth(maxWidth);
    auto *parts = new QVBoxLayout(column);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(10);
    parts->addWidget(m_page);
    m_below->setObjectName(pageName + QStringLiteral("Below"));
    auto *below = new QVBoxLayout(m_below);
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(10);
    m_below->hide();
    parts->addWidget(m_below);
    parts->addStretch(1);
    m_page->setFailureTitle(tr("Could not load"));
    row->addStretch(1);
    // The column takes nearly all the width until it meets its maximum, then the two stretches
    // share the rest: with a maximum of 640, an area 872 wide has 840 inside its margins, which
    // leaves 100 on each side.
    row->addWidget(column, 100);
    row->addStretch(1);
    scroll->setWidget(area);
    layout->addWidget(scroll);
    // The parts are counted only when the state changes, so addBelow() belongs before the page
    // becomes ready.
    connect(m_page, &ui::SettingsPage::stateChanged, m_below, [this](ui::SettingsPage::State state) {
        m_below->setVisible(state == ui::SettingsPage::State::ready && m_below->layout()->count() > 0);
    });
}

void ServiceSettingsPanel::addBelow(QWidget *part)
{
    m_below->layout()->addWidget(part);
}

QLabel *statusPill(const QString &objectName, QWidget *parent)
{
    QLabel *pill = ui::label(QString(), ui::TextRole::caption, parent, objectName);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

void setPill(QLabel *pill, const QString &text, PillTone tone)
{
    pill->setText(text);
    const char *role = tone == PillTone::success   ? "success"
                       : tone == PillTone::warning ? "warning"
                                                   : "neutral";
    // Qt does not look at a style sheet's property selectors again when a property changes, so the
    // repolish has to follow this.
    pill->setProperty("pill", QString::fromLatin1(role));
    ui::repolish(pill);
}

void setJobBusy(ui::BusyButton *button, bool busy, const QIcon &icon)
{
    button->setIcon(busy ? QIcon() : icon);
    button->setBusy(busy);
}

} // namespace tandivo::settings
