/*
 * Holds two dialogs: one collects the quantities and the reason for returning goods, the other
 * only the reason for correcting a receipt. In the return dialog both the check and the send read
 * the fields afresh and pass them through goodsReturn; the check shows a refusal, the send gives
 * the result to PurchasingService. returned() turns true only once that call has come back without
 * throwing. The correction dialog sends nothing itself, and its opener reads reason().
 */
#include "features/purchasing/received/purchase_return_dialog.h"

#include "core/format.h"
#include "services/purchasing/purchasing_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <variant>

namespace tandivo::purchasing {

// Keeps only the id and the rows taken from the record, not the record itself. The rows are set
// before the body runs, as the fields are built from them.
PurchaseReturnDialog::PurchaseReturnDialog(QWidget *parent, AppScope &scope, ActionKey key,
                                           const PurchaseRecord &record)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("returnDialog"),
                               .title = tr("Return goods from %1").arg(record.purchaseNo)}),
      m_scope(scope), m_key(std::move(key)), m_purchaseId(record.id), m_rows(returnRows(record))
{
    titleLabel()->setTextFormat(Qt::PlainText);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    for (const ReturnRow &r : m_rows) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("returnRow"));
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        QLabel *name =
            ui::label(tr("%1 (%2 received)").arg(format::isolated(r.name), quantityText(r.received)),
                      ui::TextRole::body, row);
        // QLabel's default format guesses whether a text is HTML, so a product name that looks
        // like markup would be rendered instead of shown as typed.
        name->setTextFormat(Qt::PlainText);
        l->addWidget(name, 1);
        auto *back = new QLineEdit(QStringLiteral("0"), row);
        back->setObjectName(QStringLiteral("returnBack"));
        back->setAlignment(Qt::AlignRight);
        back->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        back->setFixedWidth(90);
        back->setPlaceholderText(tr("Back"));
        back->setAccessibleName(tr("Back"));
        l->addWidget(back);
        // One field a row, in the order of m_rows, so the texts collected later line up with the
        // rows by position. Skipping a row here would put quantities against the wrong product.
        m_back.append(back);
        column->addWidget(row);
    }
    scroll->setWidget(content);
    // Measured after the rows are in, since the size hint depends on them. Content 120 px high
    // asks for 128; content 500 px high asks for 300 and can scroll.
    scroll->setMinimumHeight(std::min(300, content->sizeHint().height() + 8));
    body()->addWidget(scroll);
    auto *reason = new ui::FormField(QStringLiteral("returnReason"), tr("Why is it going back?"), this);
    m_reason = reason->edit();
    body()->addWidget(reason);
    addDismissButton(QStringLiteral("cancelReturn"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmReturn"), tr("Return"));
    setConfirmCheck([this] {
        QStringList typed;
        for (QLineEdit *e : m_back)
            typed << e->text();
        const auto goods = goodsReturn(m_purchaseId, m_rows, typed, m_reason->text());
        // goodsReturn answers with either the return to send or a text saying why not; the text is
        // shown and false stops the confirmation with the fields untouched.
        if (const QString *why = std::get_if<QString>(&goods)) {
            showFailure(*why);
            return false;
        }
        // Takes away the message of an earlier refusal, which no longer applies.
        showFailure(std::nullopt);
        return true;
    });
    setConfirmAction([this] { return send(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    if (!m_back.isEmpty())
        m_back.first()->setFocus();
}

// Builds the return again from the fields, because the check keeps no result. A throw from the
// service leaves m_returned false and goes to the snack bar set with the confirm action.
QCoro::Task<> PurchaseReturnDialog::send()
{
    QPointer<PurchaseReturnDialog> self(this);
    QStringList typed;
    for (QLineEdit *e : m_back)
        typed << e->text();
    std::variant<GoodsReturn, QString> goods = goodsReturn(m_purchaseId, m_rows, typed, m_reason->text());
    if (!std::holds_alternative<GoodsReturn>(goods))
        co_return; // the check refused it already
    // The service is a local of the coroutine, so it lives in its frame until the awaited call has
    // finished. Every press passes the same m_key.
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> sending = service.returnGoods(std::get<GoodsReturn>(std::move(goods)), m_key);
    co_await std::move(sending);
    // The dialog can be destroyed while the answer is awaited; writing the member then would touch
    // freed memory.
    if (!self)
        co_return;
    m_returned = true;
}

CorrectionReasonDialog::CorrectionReasonDialog(QWidget *parent, const QString &purchaseNo)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("correctionReasonDialog"),
                               .title = tr("Correct this receipt")})
{
    QLabel *text = ui::wrappedLabel(
        tr("%1 keeps its number and is marked corrected. The goods it brought in go back out of stock, a reversing "
           "document cancels what the supplier was owed, and a new receipt is recorded with what you have entered.")
            .arg(purchaseNo),
        ui::TextRole::helper, this);
    text->setTextFormat(Qt::PlainText);
    body()->addWidget(text);
    auto *field = new ui::FormField(QStringLiteral("correctionReason"), tr("Reason"), this);
    m_reason = field->edit();
    m_reason->setPlaceholderText(tr("e.g. cost entered with an extra zero"));
    m_reason->setMaxLength(kCorrectionReasonMax);
    // Counts the text as typed, spaces included, just as the field's maximum length does, while
    // reason() trims: two spaces before "late" count as 6 but give 4 characters. It is called once
    // below because textChanged does not fire for the initial text.
    auto counter = [field, this] { field->setHelper(QStringLiteral("%1/%2").arg(m_reason->text().size()).arg(kCorrectionReasonMax)); };
    connect(m_reason, &QLineEdit::textChanged, this, counter);
    counter();
    body()->addWidget(field);
    addDismissButton(QStringLiteral("cancelCorrectionReason"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmCorrection"), tr("Correct it"));
    setConfirmCheck([this] { return isCorrectionReason(m_reason->text()); });
    m_reason->setFocus();
}

QString CorrectionReasonDialog::reason() const
{
    return m_reason->text().trimmed();
}

} // namespace tandivo::purchasing
