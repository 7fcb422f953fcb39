/*
 * Builds the customer display block, which shows either a waiting message or the editable fields,
 * and copies the settings in and out of those fields. setShown() switches between the two views,
 * and the block starts in the loading one. Loading and saving are left to whoever listens to
 * retryAsked and saveAsked. The one-line texts are held in m_texts and known only by position, so
 * fields(), fill() and writeTo() must agree on their order.
 */
#include "features/settings/business/customer_display_block.h"

#include "features/settings/business/business_edits.h"
#include "features/settings/form_kit/form_fields.h"
#include "features/settings/form_kit/two_up.h"

#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

// Finishes a field and returns it, so that calls can be nested. An empty label is hidden so it
// takes no room above the switch, which carries its own text. Without a form the field still
// works, but no form tracks its changes.
ui::FormField *displayField(ui::Form *form, ui::FormField *field)
{
    if (field->findChild<QLabel *>(field->name() + QStringLiteral("Label"))->text().isEmpty())
        field->findChild<QLabel *>(field->name() + QStringLiteral("Label"))->hide();
    if (form)
        form->addField(field);
    return field;
}

} // namespace

CustomerDisplayBlock::CustomerDisplayBlock(ui::Form *form, QWidget *parent)
    : QWidget(parent),
      m_save(new ui::BusyButton(QStringLiteral("saveDisplaySettings"), tr("Save settings"), this))
{
    setObjectName(QStringLiteral("customerDisplayBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionTitle(tr("Customer display (dual-screen)"), this));
    column->addWidget(
        sectionNote(tr("Show the live cart to the customer on a second screen, and ads when idle."), this));

    auto *waiting = new QWidget(this);
    auto *waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, 0, 0, 0);
    m_waiting = ui::wrappedLabel(QString(), ui::TextRole::helper, waiting, QStringLiteral("displayWaiting"));
    waitingColumn->addWidget(m_waiting);
    m_retry = ui::button(ui::ButtonRole::outlined, QStringLiteral("displayRetry"), tr("Retry"), waiting);
    connect(m_retry, &QPushButton::clicked, this, &CustomerDisplayBlock::retryAsked);
    waitingColumn->addWidget(m_retry, 0, Qt::AlignLeft);
    m_waitingBox = waiting;
    column->addWidget(waiting);
    m_fieldsBox = fields(form);
    column->addWidget(m_fieldsBox);

    m_save->setBusyLabel(tr("Saving…"));
    m_save->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_save, &QPushButton::clicked, this, &CustomerDisplayBlock::saveAsked);
    column->addWidget(m_save, 0, Qt::AlignLeft);
    // Comes last because it shows and hides the boxes, the message and the Retry button created
    // above.
    setShown(Shown::loading);
}

QWidget *CustomerDisplayBlock::fields(ui::Form *form)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_enabled = ui::switchRow(tr("Enable customer display"), QStringLiteral("customerDisplayEnabled"));
    column->addWidget(
        displayField(form, new ui::FormField(m_enabled, m_enabled->objectName(), QString(), block)));

    m_details = new QWidget(block);
    m_details->setObjectName(QStringLiteral("displayDetails"));
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(12);
    // Each call appends to m_texts, so the order of calls fixes the positions: 0 number, 1 code, 2
    // name, 3 headline. A new line in between shifts the later ones and needs the same change in
    // fill() and writeTo().
    const auto line = [this, form](const QString &name, const QString &label) {
        ui::FormField *field = displayField(form, new ui::FormField(name, label, m_details));
        connect(field->edit(), &QLineEdit::returnPressed, this, &CustomerDisplayBlock::saveAsked);
        m_texts << field;
        return field;
    };
    // Number and code are made in separate statements on purpose to keep: C++ does not fix the
    // order in which arguments are evaluated, so nesting both calls inside TwoUp could swap their
    // positions.
    ui::FormField *number = line(QStringLiteral("momoNumber"), tr("Mobile money number"));
    number->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    number->setHelper(tr("Shown with a QR code while payment is taken."));
    ui::FormField *code = line(QStringLiteral("momoCode"), tr("Merchant / short code or USSD"));
    code->setHelper(tr("e.g. 597123. Shown instead of the number when set."));
    details->addWidget(new TwoUp(number, code, m_details));
    // A typed name keeps the capitals it was typed with: a desktop keyboard
    // has no word-capitalising mode, and a name is not always capitalised.
    details->addWidget(line(QStringLiteral("momoName"), tr("Registered name on that number or code")));
    details->addWidget(line(QStringLiteral("adHeadline"), tr("Idle headline / welcome message")));
    m_adImages = new QPlainTextEdit;
    // Tab moves on to the next control instead of being typed into the addresses.
    m_adImages->setTabChangesFocus(true);
    // Room for about three lines: with a line spacing of 16 pixels the height is 68. Longer lists
    // scroll.
    m_adImages->setFixedHeight(m_adImages->fontMetrics().lineSpacing() * 3 + 20);
    details->addWidget(displayField(form, new ui::FormField(m_adImages, QStringLiteral("adImages"),
                                                            tr("Ad image URLs (one per line)"), m_details)));
    column->addWidget(m_details);
    connect(m_enabled, &QCheckBox::toggled, m_details, &QWidget::setVisible);
    // The signal reports only changes, so the hidden start is set by hand to match the unticked
    // switch.
    m_details->setVisible(false);
    return block;
}

void CustomerDisplayBlock::setShown(Shown shown)
{
    // Loading shows the message alone, failed adds Retry, and fields replaces both with the
    // controls.
    m_waitingBox->setVisible(shown != Shown::fields);
    m_fieldsBox->setVisible(shown == Shown::fields);
    m_waiting->setText(shown == Shown::failed
                           ? tr("The business settings could not be loaded, so these cannot be changed yet.")
                           : tr("Loading the business settings…"));
    m_retry->setVisible(shown == Shown::failed);
}

void CustomerDisplayBlock::fill(const BusinessSettings &held)
{
    m_enabled->setChecked(held.customerDisplayEnabled);
    // Set explicitly, because setChecked() emits nothing when the switch already has that state.
    m_details->setVisible(held.customerDisplayEnabled);
    const QString texts[] = {held.momoNumber, held.momoCode, held.momoName, held.adHeadline};
    // The bound is the number of lines created, so the array above needs one value for each of
    // them, in the same order.
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        m_texts.at(i)->edit()->setText(texts[i]);
    // One address per line is the form adImagesFrom() splits again: {"a.png", "b.png"} becomes two
    // lines and comes back as the same list.
    m_adImages->setPlainText(held.adImages.join(QLatin1Char('\n')));
}

// Touches only the display members, so the caller's other settings stay as they are. An ad box
// that is blank gives an empty list.
void CustomerDisplayBlock::writeTo(BusinessSettings &out) const
{
    const auto text = [this](int i) { return m_texts.at(i)->value().trimmed(); };
    out.customerDisplayEnabled = m_enabled->isChecked();
    out.momoNumber = text(0);
    out.momoCode = text(1);
    out.momoName = text(2);
    out.adHeadline = text(3);
    out.adImages = adImagesFrom(m_adImages->toPlainText());
}

} // namespace tandivo::settings
