#include "shared/quick_add_product.h"

#include "shared/empty_state.h"
#include "shared/form_parts.h"
#include "shared/icons.h"
#include "shared/spinner.h"

#include "data/remote/api_client.h"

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

const QString kFieldCaptionStyle = QStringLiteral("color: #49454F;");
const QString kHintStyle = QStringLiteral("font-size: 12px; color: #757575;");
const QString kErrorStyle = QStringLiteral("font-size: 12px; color: #D32F2F;");

QLineEdit *field(QVBoxLayout *column, const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *label = plainLabel(objectName + QStringLiteral("Label"), caption, kFieldCaptionStyle, parent);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMinimumHeight(36);
    label->setBuddy(edit);
    column->addWidget(label);
    column->addWidget(edit);
    return edit;
}

QLabel *fieldError(QVBoxLayout *column, const QString &objectName, QWidget *parent)
{
    QLabel *error = plainLabel(objectName, QString(), kErrorStyle, parent);
    error->hide();
    column->addWidget(error);
    return error;
}

QLineEdit *priceField(QHBoxLayout *row, const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QLineEdit *edit = field(column, objectName, caption, parent);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row->addLayout(column, 1);
    return edit;
}

} // namespace

QString suggestedProductCode(const QString &name, QTime time)
{
    static const QRegularExpression notKept(QStringLiteral("[^A-Z0-9 ]"));
    const QString kept = name.toUpper().remove(notKept).trimmed();
    if (kept.isEmpty())
        return QString();
    const QStringList words = kept.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString code;
    if (words.size() == 1) {
        code = words.first().left(3).leftJustified(3, QLatin1Char('X'));
    } else {
        for (const QString &word : words.mid(0, 3))
            code += word.front();
    }
    return code + QString::number(time.hour()) +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
}

json::bj::object quickProductBody(const QString &name, const QString &code, const QString &sellingPrice,
                                  const QString &costPrice)
{
    json::bj::object body;
    body["name"] = json::toJsonString(name.trimmed());
    body["sku"] = json::toJsonString(code.trimmed());
    body["basePrice"] = decimalOrZero(sellingPrice);
    if (!costPrice.trimmed().isEmpty())
        body["costPrice"] = decimalOrZero(costPrice);
    body["itemType"] = "STOCK";
    return body;
}

QuickAddProductSheet::QuickAddProductSheet(QWidget *context, ApiClient &api, const QString &typedName,
                                           QuickAddOptions options)
    : BottomSheet(context), m_api(api)
{
    setObjectName(QStringLiteral("quickAddProductSheet"));
    QVBoxLayout *c = contentLayout();
    c->setSpacing(4);
    c->addWidget(dragHandle(this));
    c->addWidget(plainLabel(QStringLiteral("title"), tr("New product"),
                            QStringLiteral("font-weight: bold; font-size: 16px;"), this));
    c->addWidget(plainLabel(QStringLiteral("subtitle"),
                            tr("Just enough to keep going. The rest can be filled in under Products later."),
                            kHintStyle, this));
    c->addSpacing(8);

    m_name = field(c, QStringLiteral("name"), tr("Name *"), this);
    m_name->setText(typedName);
    m_nameError = fieldError(c, QStringLiteral("nameError"), this);
    c->addSpacing(6);
    m_code = field(c, QStringLiteral("code"), tr("Code *"), this);
    const QTime time = (options.clock ? *options.clock : Clock::system()).now().toLocalTime().time();
    m_code->setText(suggestedProductCode(typedName, time));
    m_codeError = fieldError(c, QStringLiteral("codeError"), this);
    c->addWidget(plainLabel(QStringLiteral("codeHint"),
                            tr("Suggested from the name - change it if you have your own"), kHintStyle,
                            this));
    c->addSpacing(6);

    auto *prices = new QHBoxLayout;
    prices->setSpacing(12);
    if (options.costFirst) {
        m_cost = priceField(prices, QStringLiteral("costPrice"), tr("Cost price"), this);
        m_selling = priceField(prices, QStringLiteral("sellingPrice"), tr("Selling price"), this);
    } else {
        m_selling = priceField(prices, QStringLiteral("sellingPrice"), tr("Selling price"), this);
        m_cost = priceField(prices, QStringLiteral("costPrice"), tr("Cost price"), this);
    }
    c->addLayout(prices);

    m_error = wrappedLabel(QStringLiteral("error"), QString(), QStringLiteral("color: #D32F2F;"), this);
    m_error->hide();
    c->addSpacing(6);
    c->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &BottomSheet::reject);
    actions->addWidget(m_cancel);
    m_save = filledButton(QStringLiteral("save"), tr("Add and use it"), this);
    m_save->setIcon(icons::icon(Glyph::check, 18, Qt::white));
    m_save->setMinimumWidth(150);
    m_spinner = addBusySpinner(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    actions->addWidget(m_save);
    c->addSpacing(8);
    c->addLayout(actions);

    setFocusProxy(m_name);
}

bool QuickAddProductSheet::validate()
{
    const bool hasName = !m_name->text().trimmed().isEmpty();
    const bool hasCode = !m_code->text().trimmed().isEmpty();
    m_nameError->setText(tr("Give it a name."));
    m_nameError->setVisible(!hasName);
    m_codeError->setText(tr("Give it a code."));
    m_codeError->setVisible(!hasCode);
    return hasName && hasCode;
}

void QuickAddProductSheet::setSaving(bool saving)
{
    m_saving = saving;
    m_cancel->setEnabled(!saving);
    m_save->setEnabled(!saving);
    m_save->setText(saving ? tr("Saving...") : tr("Add and use it"));
    m_save->setIcon(saving ? QIcon() : icons::icon(Glyph::check, 18, Qt::white));
    m_spinner->setVisible(saving);
}

void QuickAddProductSheet::showError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

QCoro::Task<> QuickAddProductSheet::save()
{
    if (m_saving || !validate())
        co_return;
    setSaving(true);
    showError(std::nullopt);
    QPointer<QuickAddProductSheet> self(this);
    json::bj::object body =
        quickProductBody(m_name->text(), m_code->text(), m_selling->text(), m_cost->text());
    std::optional<Product> product;
    std::optional<QString> failure;
    try {
        const std::optional<json::bj::value> answer =
            co_await m_api.post(QStringLiteral("/products"), std::move(body));
        product = Product::fromJson(json::asObject(answer.value_or(nullptr), "the new product"));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self || !isOpen())
        co_return;
    if (product) {
        m_created = std::move(product);
        accept();
        co_return;
    }
    showError(failure);
    setSaving(false);
}

QCoro::Task<std::optional<Product>> quickAddProduct(QWidget *context, ApiClient &api, QString typedName,
                                                    QuickAddOptions options)
{
    auto *sheet = new QuickAddProductSheet(context, api, typedName, options);
    // Taken when the sheet finishes: it deletes itself soon after.
    auto created = std::make_shared<std::optional<Product>>();
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, created] { *created = sheet->created(); });
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    sheet->setFocus();
    co_await std::move(ended);
    co_return *created;
}

} // namespace tandivo
