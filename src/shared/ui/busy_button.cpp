/*
 * Keeps two texts, the idle label and the busy one, and shows whichever fits the state. Each
 * setter stores its text at once but writes it to the button only while that text is the one
 * showing; setBusy() swaps them together with the spinner and the enabled state.
 */
#include "shared/ui/busy_button.h"

#include "shared/spinner.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>

namespace tandivo::ui {

BusyButton::BusyButton(const QString &objectName, const QString &label, QWidget *parent, ButtonRole role)
    : QPushButton(parent), m_spinner(new Spinner(20, this, color(ColorRole::primary)))
{
    setObjectName(objectName);
    setRole(this, role);
    setMinimumHeight(40);
    m_spinner->setObjectName(objectName + QStringLiteral("Spinner"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->hide();
    setLabel(label);
}

void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    if (!m_busy)
        setText(shown());
}

QString BusyButton::shown() const
{
    // QPushButton draws a doubled ampersand as a plain one: "Salt & Oil" goes in as "Salt && Oil".
    return QString(m_label).replace(u'&', QStringLiteral("&&"));
}

void BusyButton::setBusyLabel(const QString &label)
{
    m_busyLabel = label;
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The cast relies on the constructor having installed a QHBoxLayout.
    row->setContentsMargins(label.isEmpty() ? 0 : 12, 0, 0, 0);
    // Alone, the spinner is centred; beside a text it moves left.
    row->setAlignment(m_spinner, label.isEmpty() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (m_busy)
        setText(QString(m_busyLabel).replace(u'&', QStringLiteral("&&")));
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString(m_busyLabel).replace(u'&', QStringLiteral("&&")) : shown());
    m_spinner->setVisible(busy);
}

} // namespace tandivo::ui
