/*
 * Builds a card with a header row above its content. The header is filled once in the constructor,
 * after which addHeaderButton extends it and setActive rewrites the pill.
 */
#include "features/settings/integrations/messaging_settings_card.h"

#include "features/settings/integrations/service_settings_panel.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

MessagingSettingsCard::MessagingSettingsCard(Glyph glyph, const QString &title, const QString &name,
                                             QWidget *parent)
    : ui::Card(parent, name + QStringLiteral("Card")), m_header(new QHBoxLayout),
      m_pill(statusPill(name + QStringLiteral("Status")))
{
    m_header->setSpacing(8);
    m_header->addWidget(icons::label(glyph, 22, ui::color(ui::ColorRole::primary)));
    QLabel *heading = ui::label(title, ui::TextRole::title);
    ui::setEmphasis(heading, true);
    m_header->addWidget(heading);
    m_header->addWidget(m_pill);
    // The stretch comes before any button, so buttons added later are pushed to the far end, in
    // the order they were added.
    m_header->addStretch(1);
    column()->addLayout(m_header);
    column()->setSpacing(10);
    // The pill reads "Not set up" until the owner reports otherwise.
    setActive(false);
}

void MessagingSettingsCard::addHeaderButton(QPushButton *button)
{
    m_header->addWidget(button);
}

void MessagingSettingsCard::setActive(bool active)
{
    if (active)
        setPill(m_pill, tr("Active"), PillTone::success);
    else
        setPill(m_pill, tr("Not set up"), PillTone::neutral);
}

} // namespace tandivo::settings
