/*
 * Swaps a button's text for a spinner while work runs. The label is kept apart in m_label, so it
 * survives the busy time and can be changed during it.
 */
#include "features/auth/busy_button.h"

#include "shared/spinner.h"

#include <QHBoxLayout>

namespace tandivo {

BusyButton::BusyButton(const QString &objectName, const QString &label, QWidget *parent)
    : QPushButton(parent), m_spinner(new Spinner(20, this, Qt::white))
{
    setObjectName(objectName);
    setProperty("filled", true);
    setMinimumHeight(44);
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
    // QPushButton reads a single "&" as a shortcut marker, so "Save & close" is set as "Save &&
    // close".
    return QString(m_label).replace(u'&', QStringLiteral("&&"));
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : shown());
    m_spinner->setVisible(busy);
}

} // namespace tandivo
