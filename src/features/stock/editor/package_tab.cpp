/*
 * Lays out the package or recipe page: a kitchen station box for restaurants, the package switch
 * and the table of components. The m_lines model holds the rows being edited, and its linesChanged
 * handler copies them into the draft and emits changed() when they differ. Each product picker in
 * the table is set up by bindPicker(), and its choice returns to the model through choose().
 * refresh() derives what is visible from the draft and the number of rows, so handlers update the
 * draft first and then call it.
 */
#include "features/stock/editor/package_tab.h"

#include "features/stock/editor/component_choices.h"
#include "features/stock/editor/component_lines.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/line_table.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// Name of the dynamic property in which a picker remembers the product id it was last bound to.
const char *const kBoundProduct = "componentBoundProduct";

} // namespace

// choices and nameOf are moved into members by the initializer list, so the body must use
// m_choices and m_nameOf; the parameters are empty by then.
PackageTab::PackageTab(ProductDraft &draft, BusinessKind business, QList<KitchenStation> stations,
                       std::shared_ptr<const ComponentChoices> choices, std::function<QString(const QString &)> nameOf,
                       QWidget *parent)
    : EditorTab(draft, QStringLiteral("packageTab"), parent), m_business(business), m_choices(std::move(choices)),
      m_nameOf(std::move(nameOf))
{
    const bool restaurant = m_business == BusinessKind::restaurant;
    if (restaurant)
        column()->addWidget(buildStation(stations));

    m_switch = ui::switchRow(restaurant ? tr("This dish is made from a recipe") : tr("This is a package / kit"),
                             QStringLiteral("isPackage"));
    m_switch->setChecked(m_draft.isPackage);
    m_switchBlock = switchWithLine(m_switch, restaurant ? tr("Selling it deducts the ingredients below from stock")
                                                        : tr("Selling it draws down the component products below"));
    column()->addWidget(m_switchBlock);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.isPackage = on;
        refresh();
        Q_EMIT changed();
    });

    m_rowsBlock = new QWidget(this);
    auto *rows = new QVBoxLayout(m_rowsBlock);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    m_rowsHeading = ui::label(restaurant ? tr("Ingredients") : tr("Package contents"), ui::TextRole::title,
                              m_rowsBlock, QStringLiteral("packageHeading"));
    rows->addWidget(m_rowsHeading);
    m_empty = ui::label(restaurant ? tr("No ingredients yet.") : tr("No components yet."), ui::TextRole::helper,
                        m_rowsBlock, QStringLiteral("noComponents"));
    rows->addWidget(m_empty);
    m_lines = new ComponentLines(restaurant ? tr("Ingredient") : tr("Component"), m_nameOf, this);
    // Set before the table is made: its editors are always open, so pickers may be created as soon
    // as the table has the rows.
    m_lines->setPickerBinding([this](SearchPickerField &picker, int row) { bindPicker(picker, row); });
    m_lines->setLines(m_draft.components);
    m_table = new ui::LineTable(m_lines, QStringLiteral("componentTable"), m_rowsBlock, ui::LineEditing::alwaysOpen);
    rows->addWidget(m_table);
    QPushButton *add =
        ui::button(ui::ButtonRole::text, QStringLiteral("addComponent"), tr("Add component"), m_rowsBlock, Glyph::add);
    // Tested once, while building: the button's state and the note below stay as they are for the
    // life of the tab.
    add->setEnabled(!m_choices->isEmpty());
    connect(add, &QPushButton::clicked, this, [this] {
        // A new line starts with no product and a quantity of 1, and the focus goes to its product
        // picker. With three lines after the append, the new one is row 2.
        m_lines->appendLine(PackageRow{std::nullopt, QStringLiteral("1")});
        if (QWidget *editor = m_table->editorAt(m_lines->lineCount() - 1, ComponentLines::productColumn))
            editor->setFocus();
    });
    rows->addWidget(add, 0, Qt::AlignLeft);
    if (m_choices->isEmpty())
        rows->addWidget(ui::wrappedLabel(tr("Add other products first to include them in a package."),
                                         ui::TextRole::helper, m_rowsBlock, QStringLiteral("noCandidates")));
    column()->addWidget(m_rowsBlock);
    column()->addStretch(1);

    // Equal rows are not reported as a change, but refresh() runs regardless, so the empty note
    // and the table follow the line count.
    connect(m_lines, &ui::LineTableModel::linesChanged, this, [this] {
        if (m_draft.components != m_lines->lines()) {
            m_draft.components = m_lines->lines();
            Q_EMIT changed();
        }
        refresh();
    });
    refresh();
}

QWidget *PackageTab::buildStation(const QList<KitchenStation> &stations)
{
    auto *block = new QWidget(this);
    auto *l = new QVBoxLayout(block);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    QComboBox *box = ui::comboBox(QStringLiteral("prepStation"));
    // This entry carries no data, so itemData() gives an invalid QVariant for it and the handler
    // below turns that into no station.
    box->addItem(tr("Unassigned"));
    for (const KitchenStation &s : stations)
        box->addItem(s.name, s.id);
    box->setCurrentIndex(0);
    if (m_draft.prepStationId)
        ui::selectData(box, *m_draft.prepStationId);
    // If the stored station leaves the box with no selection, it shows Unassigned. The draft keeps
    // its stored id until the user picks an entry.
    if (box->currentIndex() < 0)
        box->setCurrentIndex(0);
    // activated fires for the user's choice, not for setCurrentIndex(), so the selection made
    // above leaves the draft alone.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const QVariant id = box->itemData(index);
        m_draft.prepStationId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        Q_EMIT changed();
    });
    auto *field = new ui::FormField(box, QStringLiteral("prepStation"), tr("Prep station"), block);
    field->setHelper(tr("Where this is made — its kitchen ticket prints here"));
    l->addWidget(field);
    if (stations.isEmpty())
        l->addWidget(ui::wrappedLabel(tr("Add stations under Settings → Restaurant → Stations first."),
                                      ui::TextRole::helper, block, QStringLiteral("stationsNote")));
    return block;
}

void PackageTab::bindPicker(SearchPickerField &picker, int row)
{
    const PackageRow &line = m_lines->line(row);
    // No product is remembered as an empty string, which is still a valid property value. A fresh
    // picker has no such property and is bound even on an empty row; a second call for that row
    // then finds "" equal to "" and returns.
    const QString id = line.productId.value_or(QString());
    // Bound again only when the row's product changed: a new binding would
    // drop what the user is typing.
    if (picker.property(kBoundProduct).isValid() && picker.property(kBoundProduct).toString() == id)
        return;
    picker.setProperty(kBoundProduct, id);
    // The callbacks run later, when rows may have moved. A persistent index follows its row: bound
    // at row 2, it reads 1 once row 0 is removed, and it turns invalid if its own row goes, so the
    // choice is dropped.
    const QPersistentModelIndex at(m_lines->index(row, ComponentLines::productColumn));
    // The callbacks live with the picker and may outlast the model, hence the QPointer; the shared
    // pointer they capture keeps the choices alive.
    QPointer<ComponentLines> lines(m_lines);
    SearchPickerField::Callbacks callbacks;
    callbacks.chooseItem = [lines, at, choices = m_choices](qsizetype i) {
        if (lines && at.isValid())
            lines->choose(at.row(), choices->at(i).id);
    };
    callbacks.chooseNone = [lines, at] {
        if (lines && at.isValid())
            lines->choose(at.row(), std::nullopt);
    };
    std::optional<QString> label;
    if (line.productId)
        label = m_nameOf(*line.productId);
    picker.setItemsFrom([choices = m_choices] { return choices->items(); }, m_choices->size(), std::move(label),
                        std::move(callbacks));
}

// The rows depend on isPackage, not on the item type. Outside a restaurant an item of type PACKAGE
// has no switch to turn on, so its draft must already have isPackage set for the components to
// appear.
void PackageTab::refresh()
{
    const bool packageItem = m_draft.itemType == QStringLiteral("PACKAGE");
    const bool restaurant = m_business == BusinessKind::restaurant;
    // A package outside a restaurant is one by its type: no switch, the heading alone.
    m_switchBlock->setVisible(!packageItem || restaurant);
    {
        // Without the blocker, setChecked() would fire the toggled handler, which calls refresh()
        // again and emits changed() for a change made elsewhere.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_draft.isPackage);
    }
    m_rowsBlock->setVisible(m_draft.isPackage);
    m_empty->setVisible(m_lines->lineCount() == 0);
    m_table->setVisible(m_lines->lineCount() > 0);
}

bool PackageTab::showProblem(const QString &key, const QString &message)
{
    if (key.startsWith(QStringLiteral("components."))) {
        // "components.1.x" leads to the second row, as rows count from 0; a missing number gives
        // row 0. The focus goes to the quantity editor, if there is one, and false tells the
        // caller that no message was shown here.
        const int row = key.split(QLatin1Char('.')).value(1).toInt();
        if (QWidget *editor = m_table->editorAt(row, ComponentLines::qtyColumn))
            editor->setFocus();
        return false;
    }
    return EditorTab::showProblem(key, message);
}

} // namespace tandivo::stock
