/*
 * Turns three text fields into a StationDraft and hands it to the caller's `send`. The port has a
 * rule on its field for the message, while draft() parses the same text again for the value; both
 * use the range 1 to 65535, so change them together. The caller decides whether the draft adds or
 * edits a station.
 */
#include "features/restaurant/manager/station_dialog.h"

#include "features/restaurant/manager/plan_fields.h"

#include "shared/ui/form_field.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::restaurant {

namespace {

constexpr int kDefaultPort = 9100;

} // namespace

StationDialog::StationDialog(QWidget *parent, const std::optional<PrepStation> &station, Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("stationDialog"),
                           .title = station ? tr("Edit station") : tr("Add station"),
                           .width = ui::DialogWidth::regular}),
      m_send(std::move(send)), m_name(new ui::FormField(QStringLiteral("stationName"), tr("Station name"), this)),
      m_host(new ui::FormField(QStringLiteral("printerHost"), tr("Printer IP (optional)"), this)),
      m_port(new ui::FormField(QStringLiteral("printerPort"), tr("Printer port"), this))
{
    m_name->setHint(tr("e.g. Main Kitchen, Bar"));
    m_name->edit()->setText(station ? station->name : QString());
    m_host->setHint(tr("e.g. 192.168.1.50"));
    m_host->setHelper(tr("Leave blank to show on the Kitchen Display only"));
    m_host->edit()->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoAutoUppercase);
    m_host->edit()->setText(station ? station->printerHost : QString());
    m_port->setHelper(tr("Usually 9100"));
    m_port->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The stored port is text and is shown as it stands; a new station, or one without a port,
    // starts with 9100.
    m_port->edit()->setText(station && station->printerPort ? *station->printerPort
                                                            : QString::number(kDefaultPort));
    // A blank port passes this rule, because draft() reads it as the default.
    requireWholeNumber(m_port, 1, 65535, tr("The port is a whole number from 1 to 65535"));
    body()->addWidget(m_name);
    body()->addWidget(m_host);
    body()->addWidget(m_port);

    addDismissButton(QStringLiteral("cancelStation"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveStation"), tr("Save"));
    setConfirmCheck([this] {
        // Checked first, so with a blank name the port is not validated and shows no message from
        // this check.
        if (m_name->edit()->text().trimmed().isEmpty())
            return false;
        return m_port->validate();
    });
    // draft() is none for a blank name or an unusable port, the same cases the check above
    // refuses. The dereference rests on the two staying in step.
    setConfirmAction([this] { return m_send(*draft()); });
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(); });
}

// A blank port gives 9100 and "70000" gives no draft. A blank host is not refused: it goes out as
// an empty string.
std::optional<StationDraft> StationDialog::draft() const
{
    const QString name = m_name->edit()->text().trimmed();
    const std::optional<int> port = wholeNumberIn(m_port->edit()->text(), 1, 65535, kDefaultPort);
    if (name.isEmpty() || !port)
        return std::nullopt;
    return StationDraft{.name = name, .printerHost = m_host->edit()->text().trimmed(), .printerPort = *port};
}

} // namespace tandivo::restaurant
