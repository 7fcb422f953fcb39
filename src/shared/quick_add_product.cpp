/*
 * Shows a sheet with a short product form, posts the product and returns what the service
 * answered. quickAddProduct() opens the sheet and waits for its end, while a click on the save
 * button starts save() as a detached coroutine. save() validates, locks the sheet, sends the
 * request and then either shows the failure and unlocks, or stores the product and accepts.
 * m_saving spans that whole time and keeps a second save from starting. The result leaves through
 * a shared value, filled in when the sheet finishes.
 */
#include "shared/quick_add_product.h"

#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/number_text.h"

#include "platform/finished_or_gone.h"

#include "core/async.h"
#include "core/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace tandivo {

namespace {

ui::FormField *priceField(const QString &name, const QString &caption, QWidget *parent)
{
    auto *field = new ui::FormField(name, caption, parent);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

QIcon saveIcon()
{
    return icons::icon(Glyph::check, 18, ui::contentColor(ui::ButtonRole::filled));
}

} // namespace

QString suggestedProductCode(const QString &name, QTime time)
{
    // Applied after upper-casing, so listing A-Z is enough. The space is kept because the words
    // are split on it; a hyphen is dropped without splitting, so "Coca-Cola" counts as one word
    // and gives COC.
    static const QRegularExpression notKept(QStringLiteral("[^A-Z0-9 ]"));
    const QString kept = name.toUpper().remove(notKept).trimmed();
    if (kept.isEmpty())
        return QString();
    const QStringList words = kept.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString code;
    if (words.size() == 1) {
        // left() cuts a long word and leftJustified() fills a short one: "Sugar" gives SUG, "Ox"
        // gives OXX.
        code = words.first().left(3).leftJustified(3, QLatin1Char('X'));
    } else {
        // Two words give only two initials; there is no padding here. SkipEmptyParts leaves no
        // empty word, so front() is always valid.
        for (const QString &word : words.mid(0, 3))
            code += word.front();
    }
    // The hour has no leading zero but the minute always has two digits: 09:05 adds 905 and 14:30
    // adds 1430.
    return code + QString::number(time.hour()) +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
}

NewProduct quickProduct(const QString &name, const QString &code, const QString &sellingPrice,
                        const QString &costPrice)
{
    NewProduct p{.name = name.trimmed(), .sku = code.trimmed(), .basePrice = ui::decimalOrZero(sellingPrice)};
    // An empty box leaves the cost unset, which is different from a typed 0.
    if (!costPrice.trimmed().isEmpty())
        p.costPrice = ui::decimalOrZero(costPrice);
    return p;
}

QuickAddProductSheet::QuickAddProductSheet(QWidget *context, ApiClient &api, const QString &typedName,
                                           QuickAddOptions options)
    : BottomSheet(context), m_products(api), m_onCreated(options.onCreated)
{
    setObjectName(QStringLiteral("quickAddProductSheet"));
    QVBoxLayout *c = contentLayout();
    c->setSpacing(4);
    addDragHandle();
    c->addWidget(ui::label(tr("New product"), ui::TextRole::title, this, QStringLiteral("title")));
    c->addWidget(
        ui::wrappedLabel(tr("Just enough to keep going. The rest can be filled in under Products later."),
                         ui::TextRole::helper, this, QStringLiteral("subtitle")));
    c->addSpacing(8);

    m_name = new ui::FormField(QStringLiteral("name"), tr("Name"), this);
    m_name->setRequired(tr("Give it a name."));
    m_name->edit()->setText(typedName);
    c->addWidget(m_name);
    c->addSpacing(6);
    m_code = new ui::FormField(QStringLiteral("code"), tr("Code"), this);
    m_code->setRequired(tr("Give it a code."));
    m_code->setHelper(tr("Suggested from the name - change it if you have your own"));
    // The code carries the user's local hour and minute, so the clock's time is converted before
    // it is taken apart.
    const QTime time = (options.clock ? *options.clock : Clock::system()).now().toLocalTime().time();
    m_code->edit()->setText(suggestedProductCode(typedName, time));
    c->addWidget(m_code);
    c->addSpacing(6);

    auto *prices = new QHBoxLayout;
    prices->setSpacing(12);
    m_selling = priceField(QStringLiteral("sellingPrice"), tr("Selling price"), this);
    m_cost = priceField(QStringLiteral("costPrice"), tr("Cost price"), this);
    // Only the order on screen changes; each box keeps its name and its member, so saving and
    // field errors work the same either way.
    prices->addWidget(options.costFirst ? m_cost : m_selling, 1);
    prices->addWidget(options.costFirst ? m_selling : m_cost, 1);
    c->addLayout(prices);

    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("error"));
    m_error->hide();
    c->addSpacing(6);
    c->addWidget(m_error);

    m_cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancel"), tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &BottomSheet::reject);
    m_save = new ui::BusyButton(QStringLiteral("save"), tr("Add and use it"), this);
    m_save->setBusyLabel(tr("Saving..."));
    m_save->setIcon(saveIcon());
    m_save->setMinimumWidth(150);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    c->addSpacing(8);
    c->addLayout(actions);

    setFocusProxy(m_name->edit());
}

bool QuickAddProductSheet::validate()
{
    // Both checks run before they are combined. Joined directly with &&, a missing name would keep
    // the code field from being checked in the same try.
    const bool nameOk = m_name->validate();
    const bool codeOk = m_code->validate();
    return nameOk && codeOk;
}

// Every control that depends on a running save is switched here, so each call with true needs one
// with false if the sheet is to be usable again after a failure.
void QuickAddProductSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_cancel->setEnabled(!saving);
    // Closed under a save, the product made would be left unused: a second try makes it twice.
    setDismissible(!saving);
    m_save->setBusy(saving);
    m_save->setIcon(saving ? QIcon() : saveIcon());
}

void QuickAddProductSheet::showFailure(const ui::Failure &failure)
{
    // A refusal's field errors go under their fields; those no field takes,
    // and every other failure, on the red line.
    const std::pair<const char *, ui::FormField *> fields[] = {
        {"name", m_name}, {"sku", m_code}, {"basePrice", m_selling}, {"costPrice", m_cost}};
    QStringList unplaced;
    for (auto it = failure.fieldErrors.cbegin(); it != failure.fieldErrors.cend(); ++it) {
        const auto f = std::find_if(std::begin(fields), std::end(fields),
                                    [&](const auto &e) { return it.key() == QLatin1String(e.first); });
        if (f != std::end(fields))
            f->second->setError(it.value());
        else
            unplaced << tr("%1: %2").arg(it.key(), it.value());
    }
    // The general message is shown only when no field is named. When every error found its field,
    // the red line stays as save() left it, without text.
    if (failure.fieldErrors.isEmpty())
        ui::showText(m_error, failure.message);
    else if (!unplaced.isEmpty())
        ui::showText(m_error, unplaced.join(QStringLiteral(", ")));
}

QCoro::Task<> QuickAddProductSheet::save()
{
    // Checked before validation, so a second click during a save changes nothing on the form.
    if (m_saving || !validate())
        co_return;
    setSaving(true);
    ui::showText(m_error, std::nullopt);
    // The sheet can be destroyed while the request runs, so the failure handler and the code after
    // the wait test this pointer before touching a member.
    QPointer<QuickAddProductSheet> self(this);
    auto onFailure = ui::OnFailure::handle([self](const ui::Failure &f) {
        if (self && self->isOpen()) {
            self->showFailure(f);
            self->setSaving(false);
        }
    });
    // The texts are read here, before the wait, so the request holds what stood in the boxes at
    // the click.
    QCoro::Task<boost::json::object> request = m_products.createObject(quickProduct(
        m_name->edit()->text(), m_code->edit()->text(), m_selling->edit()->text(), m_cost->edit()->text()));
    std::optional<boost::json::object> made =
        co_await ui::guarded(this, std::move(request), std::move(onFailure));
    if (!made || !self)
        co_return;
    // Made on the service: kept whether or not the sheet is still open.
    if (m_onCreated)
        m_onCreated(*made);
    // The callback above has already had the product; a sheet that is no longer open has nothing
    // left to accept.
    if (!isOpen())
        co_return;
    // Set before accept(), because the handler of finished in quickAddProduct() copies it from the
    // sheet.
    m_created = Product::fromJson(*made);
    accept();
}

QCoro::Task<std::optional<Product>> quickAddProduct(QWidget *context, ApiClient &api, QString typedName,
                                                    QuickAddOptions options)
{
    auto *sheet = new QuickAddProductSheet(context, api, typedName, options);
    // Taken when the sheet finishes: it deletes itself soon after.
    auto created = std::make_shared<std::optional<Product>>();
    // Connected before open(), so no ending is missed. The shared value outlives the sheet and can
    // still be read after the wait.
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, created] { *created = sheet->created(); });
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    sheet->setFocus();
    co_await std::move(ended);
    // Still empty when the sheet ended without a saved product.
    co_return *created;
}

} // namespace tandivo
