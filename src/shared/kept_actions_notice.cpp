/*
 * Shows the actions a store keeps on one subject as lines of a warning notice. Both follow() and
 * the store's changed signal start read(), which awaits the rows, builds the text and shows or
 * hides the notice. Reads can overlap, so a counter decides which one may write to the widget.
 */
#include "shared/kept_actions_notice.h"

#include "core/async.h"
#include "core/format.h"
#include "services/sync/action_store.h"

#include <QLabel>

namespace tandivo {

KeptActionsNotice::KeptActionsNotice(ActionStore &store, QString currency, QWidget *parent)
    : ui::Notice(ui::Tone::warning, QStringLiteral("keptActions"), parent), m_store(store),
      m_currency(std::move(currency))
{
    setGlyph(Glyph::syncProblem);
    setTitle(tr("Not yet recorded"));
    hide();
    connect(&store, &ActionStore::changed, this, [this] {
        if (!m_subject.isEmpty())
            startDetached(read());
    });
}

void KeptActionsNotice::follow(QString subject)
{
    m_subject = std::move(subject);
    if (m_subject.isEmpty()) {
        hide();
        return;
    }
    startDetached(read());
}

QCoro::Task<> KeptActionsNotice::read()
{
    // The widget may be destroyed while the read is suspended, so self is tested before any member
    // is touched again.
    QPointer<KeptActionsNotice> self(this);
    // If follow("a") takes 1 and follow("b") takes 2 before the first answer arrives, 1 no longer
    // equals m_reads and that answer is dropped.
    const int number = ++m_reads;
    QList<db::KeptAction> kept;
    try {
        QCoro::Task<QList<db::KeptAction>> reading = m_store.keptOn(m_subject);
        kept = co_await std::move(reading);
    } catch (const std::exception &) {
        co_return; // shown as it was; the next change reads again
    }
    if (!self || number != m_reads)
        co_return;
    QStringList lines;
    for (const db::KeptAction &row : kept) {
        QString what = nounOf(actionKindNamed(row.kind).value_or(ActionKind{}));
        bool ok = false;
        // A missing or unparsable amount leaves ok false, and the line then names the action
        // without money.
        const double amount = row.amount ? row.amount->toDouble(&ok) : 0;
        if (ok)
            what += QLatin1Char(' ') + format::money(m_currency, amount);
        lines << tr("%1: the service has not answered yet. It is kept and will be recorded once when it "
                    "answers.")
                     .arg(what);
    }
    setText(lines.join(QLatin1Char('\n')));
    setVisible(!lines.isEmpty());
}

} // namespace tandivo
