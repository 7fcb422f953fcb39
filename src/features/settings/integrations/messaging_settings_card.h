#pragma once

// One section of the messaging tab: a card whose header holds the section's
// icon in the accent colour, its bold title, a pill that reads "Active" or
// "Not set up", and room for a button at the far end; the section's fields
// and notes go under it.
//
//     auto *email = new MessagingSettingsCard(Glyph::send, tr("Email (SMTP)"), QStringLiteral("email"));
//     email->addHeaderButton(m_sendTest);
//     email->add(m_host);
//     email->setActive(settings.emailConfigured);

#include "shared/icons.h"
#include "shared/ui/card.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tandivo::settings {

class MessagingSettingsCard : public ui::Card
{
    Q_OBJECT
public:
    // The card is "<name>Card", its pill "<name>Status".
    MessagingSettingsCard(Glyph glyph, const QString &title, const QString &name, QWidget *parent = nullptr);

    void addHeaderButton(QPushButton *button);
    void setActive(bool active);
    QLabel *pill() const { return m_pill; }

private:
    QHBoxLayout *m_header;
    QLabel *m_pill;
};

} // namespace tandivo::settings
