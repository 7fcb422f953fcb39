/*
 * Edits the main facts of a product: inputs are filled from a shared draft, and the user's changes
 * are written back at once and announced with changed(). What the tab does not settle itself, such
 * as a code to add, a new category or a save, goes out as a signal, and the owner answers by
 * changing the draft or the category list and calling back in. The refresh methods then bring the
 * chips, the selections and the visible blocks in line with the draft. They do not reread the text
 * inputs, so a text member changed elsewhere is not shown.
 */
#include "features/stock/editor/general_tab.h"

#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// These values are both the draft's item type and the data of the combo's entries, so they must
// match what the draft holds for selectData() to find the entry.
const QString kStock = QStringLiteral("STOCK");
const QString kService = QStringLiteral("SERVICE");
const QString kPackage = QStringLiteral("PACKAGE");

QToolButton *iconButton(Glyph glyph, const QString &name, const QString &tip)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, 20, ui::color(ui::ColorRole::primary)));
    b->setToolTip(tip);
    // The button has an icon and no text, so the tip also serves as its name for screen readers.
    b->setAccessibleName(tip);
    return b;
}

// A switch with the line that explains it under it.
QWidget *explainedSwitch(QCheckBox *box, const QString &line)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(box);
    l->addWidget(ui::wrappedLabel(line, ui::TextRole::helper));
    return w;
}

} // namespace

// The draft is kept by reference and must outlive the tab. The blocks have to be built before the
// refreshes at the end, which use their widgets without checking for null.
GeneralTab::GeneralTab(ProductDraft &draft, QList<ProductCategory> categories, QList<Tax> taxes,
                       QWidget *parent)
    : QWidget(parent), m_draft(draft), m_categories(std::move(categories)), m_taxes(std::move(taxes))
{
    setObjectName(QStringLiteral("generalTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);

    column->addWidget(buildCodes());

    m_name = new ui::FormField(QStringLiteral("name"), tr("Name"), this);
    m_name->setRequired(tr("Required"));
    m_name->edit()->setText(m_draft.name);
    connect(m_name->edit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_draft.name = t;
        m_name->setError(std::nullopt);
        Q_EMIT changed();
    });
    connect(m_name->edit(), &QLineEdit::returnPressed, this, &GeneralTab::saveWanted);
    column->addWidget(m_name);

    QPlainTextEdit *description = textArea(QStringLiteral("description"), 2, m_draft.description);
    connect(description, &QPlainTextEdit::textChanged, this, [this, description] {
        m_draft.description = description->toPlainText();
        Q_EMIT changed();
    });
    column->addWidget(new ui::FormField(description, QStringLiteral("description"), tr("Description"), this));

    m_itemType = ui::comboBox(QStringLiteral("itemType"));
    m_itemType->addItem(tr("Stock Item"), kStock);
    m_itemType->addItem(tr("Service (no stock)"), kService);
    m_itemType->addItem(tr("Package / Kit"), kPackage);
    ui::selectData(m_itemType, m_draft.itemType);
    // activated comes only from a choice by the user, so selecting an entry in refresh() does not
    // run this and emit changed() again.
    connect(m_itemType, &QComboBox::activated, this, [this](int index) {
        const QString type = m_itemType->itemData(index).toString();
        m_draft.itemType = type.isEmpty() ? kStock : type;
        if (m_draft.itemType == kPackage)
            m_draft.isPackage = true;
        refreshModes();
        Q_EMIT changed();
        // Sent last, when the draft and the visible fields already say package, so a listener
        // finds both up to date.
        if (m_draft.itemType == kPackage)
            Q_EMIT packageChosen();
    });
    column->addWidget(new ui::FormField(m_itemType, QStringLiteral("itemType"), tr("Item Type"), this));

    m_packageNote = ui::wrappedLabel(
        tr("A package/kit is sold out of its components. Set its name and selling price here, add its "
           "contents on the Package tab — cost, stock and barcodes come from the components."),
        ui::TextRole::helper, this, QStringLiteral("packageNote"));
    column->addWidget(m_packageNote);

    m_category = ui::comboBox(QStringLiteral("categoryId"));
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_category->itemData(index);
        // "— None —" is added without data, so its invalid variant clears the category instead of
        // storing an empty id.
        m_draft.categoryId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        Q_EMIT changed();
    });
    QToolButton *newCategory = iconButton(Glyph::add, QStringLiteral("newCategory"), tr("New category"));
    connect(newCategory, &QToolButton::clicked, this, &GeneralTab::newCategoryWanted);
    auto *categoryRow = new QWidget;
    auto *categoryLayout = new QHBoxLayout(categoryRow);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->addWidget(new ui::FormField(m_category, QStringLiteral("categoryId"), tr("Category"), this), 1);
    categoryLayout->addWidget(newCategory, 0, Qt::AlignBottom);
    column->addWidget(categoryRow);

    m_unpackaged = buildUnpackaged();
    column->addWidget(m_unpackaged);
    column->addStretch(1);

    refreshCategories();
    refresh();
}

QPlainTextEdit *GeneralTab::textArea(const QString &name, int lines, const QString &text)
{
    auto *edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setPlainText(text);
    // Tab would otherwise be typed into the text and hold a keyboard user in the field.
    edit->setTabChangesFocus(true);
    // With a line spacing of 17 pixels, two lines give 17 × 2 + 20 = 54; longer text scrolls
    // inside that height.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 20);
    return edit;
}

QWidget *GeneralTab::buildCodes()
{
    // The chips stand between the caption and the field.
    auto *input = new QWidget;
    auto *layout = new QVBoxLayout(input);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("codeChips"));
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    layout->addWidget(m_chips);

    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("codeField"));
    QToolButton *add = iconButton(Glyph::add, QStringLiteral("addCode"), tr("Add this code"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_code, 1);
    row->addWidget(add);
    layout->addLayout(row);
    m_codesField = new ui::FormField(input, QStringLiteral("codes"), tr("SKU / Barcode"), this);
    m_codesField->setRequired(tr("Required"));
    // The input is a bare container with no text of its own, so the field's value is taken from
    // the draft's SKU.
    m_codesField->setValueReader([this] { return m_draft.sku(); });

    // Only offers the text: this tab neither checks it nor adds it to the draft, and the input
    // keeps it until readyForNextCode() is called.
    connect(m_code, &QLineEdit::returnPressed, this, [this] { Q_EMIT codeOffered(m_code->text()); });
    connect(add, &QToolButton::clicked, this, [this] { Q_EMIT codeOffered(m_code->text()); });
    // textEdited is not sent by clear(), so an error goes when the user types, not when the
    // program empties the input.
    connect(m_code, &QLineEdit::textEdited, this, [this] { m_codesField->setError(std::nullopt); });
    return m_codesField;
}

// These fields sit in one block so that refreshModes() can hide them together for a package; their
// values stay in the draft.
QWidget *GeneralTab::buildUnpackaged()
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("unpackagedFields"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *tax = ui::comboBox(QStringLiteral("taxId"));
    tax->addItem(tr("— No tax —"));
    for (const Tax &t : m_taxes)
        tax->addItem(t.label(), t.id);
    tax->setCurrentIndex(0);
    if (m_draft.taxId)
        ui::selectData(tax, *m_draft.taxId);
    // A stored tax that is not among the entries can leave nothing selected; the first entry is
    // shown then, but the draft keeps its id until the user chooses.
    if (tax->currentIndex() < 0)
        tax->setCurrentIndex(0);
    connect(tax, &QComboBox::activated, this, [this, tax](int index) {
        const QVariant id = tax->itemData(index);
        m_draft.taxId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        Q_EMIT changed();
    });
    auto *taxField = new ui::FormField(tax, QStringLiteral("taxId"), tr("Sales Tax"), this);
    taxField->setHelper(m_taxes.isEmpty() ? tr("Configure tax rates in Settings → Taxes")
                                          : tr("Applied to this product on sales"));
    column->addWidget(taxField);

    auto *supplier = new ui::FormField(QStringLiteral("supplier"), tr("Default Supplier"), this);
    supplier->edit()->setText(m_draft.supplier);
    connect(supplier->edit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_draft.supplier = t;
        Q_EMIT changed();
    });
    connect(supplier->edit(), &QLineEdit::returnPressed, this, &GeneralTab::saveWanted);
    column->addWidget(supplier);

    QPlainTextEdit *notes = textArea(QStringLiteral("notes"), 3, m_draft.notes);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        m_draft.notes = notes->toPlainText();
        Q_EMIT changed();
    });
    column->addWidget(new ui::FormField(notes, QStringLiteral("notes"), tr("Notes"), this));

    QCheckBox *print = ui::switchRow(tr("Print on invoice"), QStringLiteral("printOnInvoice"));
    print->setChecked(m_draft.printOnInvoice);
    connect(print, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.printOnInvoice = on;
        Q_EMIT changed();
    });
    column->addWidget(print);

    column->addWidget(ui::label(tr("Tracking"), ui::TextRole::title));
    QCheckBox *expiry = ui::switchRow(tr("Track batches & expiry"), QStringLiteral("trackExpiry"));
    expiry->setChecked(m_draft.trackExpiry);
    connect(expiry, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.trackExpiry = on;
        Q_EMIT changed();
    });
    column->addWidget(explainedSwitch(
        expiry, tr("Capture an expiry per goods receipt; sales sell the soonest-expiring batch first.")));
    QCheckBox *serial = ui::switchRow(tr("Track serial numbers"), QStringLiteral("trackSerial"));
    // Must come before the connection: the slot runs refreshModes(), which needs m_warranty, and
    // that is not built yet.
    serial->setChecked(m_draft.trackSerial);
    connect(serial, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.trackSerial = on;
        refreshModes();
        Q_EMIT changed();
    });
    column->addWidget(explainedSwitch(serial, tr("Capture a serial per unit at the till, with a warranty.")));

    m_warranty = new ui::FormField(QStringLiteral("warranty"), tr("Default warranty (months)"), this);
    m_warranty->setHelper(tr("Applied at the till, editable per sale. Leave blank for no warranty."));
    // Only a hint to on-screen keyboards; letters can still be typed and reach the draft as text.
    m_warranty->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_warranty->edit()->setText(m_draft.warranty);
    connect(m_warranty->edit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        m_draft.warranty = t;
        m_warranty->setError(std::nullopt);
        Q_EMIT changed();
    });
    column->addWidget(m_warranty);
    return block;
}

void GeneralTab::refresh()
{
    refreshCodes();
    ui::selectData(m_itemType, m_draft.itemType);
    refreshModes();
}

void GeneralTab::refreshModes()
{
    const bool package = m_draft.itemType == kPackage;
    m_packageNote->setVisible(package);
    m_unpackaged->setVisible(!package);
    // Set without regard to the item type: the input lies inside the unpackaged block, so for a
    // package it stays out of sight even when serials are tracked.
    m_warranty->setVisible(m_draft.trackSerial);
}

void GeneralTab::refreshCodes()
{
    // Empties the row from the front until takeAt() gives null. A layout item does not own its
    // widget, so the two are released separately.
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        // The trailing stretch has no widget. Deletion is deferred because this may run inside the
        // click of one of these very buttons, which must live until its signal returns.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (qsizetype i = 0; i < m_draft.codes.size(); ++i) {
        const QString n = QString::number(i);
        QPushButton *chip = ui::button(ui::ButtonRole::chip, QStringLiteral("code_") + n, m_draft.codes[i],
                                       m_chips, i == 0 ? std::optional(Glyph::sell) : std::nullopt);
        chip->setCheckable(i == 0);
        chip->setChecked(i == 0);
        chip->setToolTip(i == 0 ? tr("SKU") : tr("Extra barcode"));
        // Chips have no click handler here, so the keyboard focus passes over them to the remove
        // buttons.
        chip->setFocusPolicy(Qt::NoFocus);
        QToolButton *remove = iconButton(Glyph::close, QStringLiteral("removeCode_") + n, tr("Remove this code"));
        remove->setParent(m_chips);
        // A copy of the text, not the index, since positions shift when a code goes. Removing the
        // first of "A1" and "B2" makes "B2" the SKU.
        const QString code = m_draft.codes[i];
        connect(remove, &QToolButton::clicked, this, [this, code] {
            m_draft.codes.removeOne(code);
            refreshCodes();
            Q_EMIT changed();
        });
        m_chipRow->addWidget(chip);
        m_chipRow->addWidget(remove);
    }
    m_chipRow->addStretch(1);
    const bool none = m_draft.codes.isEmpty();
    m_chips->setVisible(!none);
    m_code->setPlaceholderText(none ? tr("Type a code, or scan the barcode here") : tr("Add another code…"));
    m_codesField->setHelper(none ? tr("The first code is the SKU. Scanning any code here rings this product.")
                                 : tr("First code is the SKU; the rest are extra barcodes for the same item."));
}

void GeneralTab::setCategories(QList<ProductCategory> categories)
{
    // The draft's id is untouched, so the former choice is selected again if the new list still
    // has it.
    m_categories = std::move(categories);
    refreshCategories();
}

void GeneralTab::refreshCategories()
{
    // clear(), addItem() and setCurrentIndex() would otherwise emit index changes while the list
    // is half built.
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    m_category->addItem(tr("— None —"));
    for (const ProductCategory &c : m_categories)
        m_category->addItem(c.name, c.id);
    m_category->setCurrentIndex(0);
    if (m_draft.categoryId)
        ui::selectData(m_category, *m_draft.categoryId);
    // Falls back to "— None —" on screen when nothing ends up selected; the draft's id is not
    // changed by that.
    if (m_category->currentIndex() < 0)
        m_category->setCurrentIndex(0);
}

void GeneralTab::readyForNextCode()
{
    // Call this after the code has gone into the draft, as the chips are rebuilt from there; the
    // focus then returns for the next scan.
    m_code->clear();
    refreshCodes();
    m_code->setFocus();
}

bool GeneralTab::showProblem(const QString &field, const QString &message)
{
    // These three keys are the ones the tab answers for; with "supplier", for instance, it returns
    // false and shows nothing.
    ui::FormField *target = field == QStringLiteral("name")       ? m_name
                            : field == QStringLiteral("warranty") ? m_warranty
                            : field == QStringLiteral("codes")    ? m_codesField
                                                                  : nullptr;
    if (!target)
        return false;
    target->setError(message);
    return true;
}

void GeneralTab::clearProblems()
{
    for (ui::FormField *f : {m_name, m_warranty, m_codesField})
        f->setError(std::nullopt);
}

} // namespace tandivo::stock
