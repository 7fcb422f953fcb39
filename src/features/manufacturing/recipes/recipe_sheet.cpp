/*
 * Edits a recipe in a form and turns it into a RecipeDraft for the service. The constructor builds
 * the fields and lines from the recipe at once, while prepareProducts() makes the picker rows off
 * the thread and hands them out when they are ready. m_items and m_products are read by the same
 * index, and m_products does not change after construction. On save, draft() checks the lines and
 * throws a UserError when something is missing, so save() reaches the service only with a complete
 * draft.
 */
#include "features/manufacturing/recipes/recipe_sheet.h"

#include "features/manufacturing/figures/production_text.h"
#include "features/manufacturing/catalogue/product_picks.h"
#include "features/manufacturing/recipes/recipe_line.h"

#include "core/async.h"
#include "core/user_error.h"
#include "services/manufacturing/production_service.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/save_keys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::manufacturing {

namespace {

// The names of the products of these ids, in one walk over the catalogue.
QHash<QString, QString> namesOf(const catalog::ProductList &products, const QSet<QString> &ids)
{
    QHash<QString, QString> names;
    // A new recipe has no ids to look up and skips the walk over the catalogue.
    if (ids.isEmpty())
        return names;
    for (const Product &p : products) {
        // The first product with an id gives the name, and counting each id once lets the walk
        // stop early: with 3 ids wanted, it ends at the third one found. An id that is not in the
        // catalogue gets no entry.
        if (ids.contains(p.id) && !names.contains(p.id)) {
            names.insert(p.id, p.name);
            if (names.size() == ids.size())
                break;
        }
    }
    return names;
}

} // namespace

// The base class is built first, so its title still reads the recipe parameter before that is
// moved into m_recipe.
RecipeSheet::RecipeSheet(QWidget *context, ProductionService production, std::optional<Recipe> recipe,
                         catalog::ProductList products)
    : FormSheet(context, {.objectName = QStringLiteral("recipeSheet"),
                          .title = recipe ? tr("Edit recipe") : tr("New recipe"),
                          .saveName = QStringLiteral("saveRecipe"),
                          .saveLabel = tr("Save recipe")}),
      m_production(std::move(production)), m_recipe(std::move(recipe)), m_products(std::move(products)),
      m_finishedPicker(new SearchPickerField)
{
    saveButton()->setBusyLabel(tr("Saving..."));
    saveButton()->setIcon(icons::icon(Glyph::save, 18, ui::contentColor(ui::ButtonRole::filled)));

    QSet<QString> wanted;
    if (m_recipe) {
        wanted.insert(m_recipe->productId);
        for (const RecipeItem &i : m_recipe->items)
            wanted.insert(i.productId);
    }
    const QHash<QString, QString> names = namesOf(m_products, wanted);
    // If the catalogue does not hold the product, m_finished stays empty and draft() asks for a
    // choice.
    if (m_recipe && names.contains(m_recipe->productId)) {
        // The product itself, for the save: its id and name are what count.
        Product finished;
        finished.id = m_recipe->productId;
        finished.name = names.value(m_recipe->productId);
        m_finished = finished;
    }

    m_finishedPicker->setObjectName(QStringLiteral("recipeProduct"));
    m_finishedPicker->setHint(tr("Type to find the finished product"));
    m_finishedPicker->awaitItems();
    column()->addWidget(
        new ui::FormField(m_finishedPicker, QStringLiteral("recipeProduct"), tr("This recipe makes"), body()));

    m_name = new ui::FormField(QStringLiteral("recipeName"), tr("Name of the mix"), body());
    m_name->edit()->setText(m_recipe ? m_recipe->name : QString());
    m_yield = new ui::FormField(QStringLiteral("recipeYield"), tr("Yields"), body());
    m_yield->edit()->setText(m_recipe ? fieldNumber(m_recipe->outputQty) : QString());
    m_yield->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Uses the same typedNumber() call as draft(), so a yield that passes here is also readable
    // there.
    m_yield->addRule([](const QString &value) -> std::optional<QString> {
        if (typedNumber(value, 1))
            return std::nullopt;
        return tr("Enter a number");
    });
    form()->addField(m_name);
    form()->addField(m_yield);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 2);
    nameRow->addWidget(m_yield, 1);
    column()->addLayout(nameRow);
    column()->addWidget(ui::wrappedLabel(
        tr("Quantities below are what it takes to make that much, not one unit - which is how a mix is described "
           "on a factory floor."),
        ui::TextRole::helper, body(), QStringLiteral("recipeNote")));
    auto *line = new QFrame(body());
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    column()->addWidget(line);
    QLabel *heading = ui::label(tr("Made from"), ui::TextRole::rowTitle, body());
    ui::setEmphasis(heading, true);
    column()->addWidget(heading);
    m_linesColumn = new QVBoxLayout;
    m_linesColumn->setSpacing(6);
    column()->addLayout(m_linesColumn);
    if (m_recipe) {
        // A material without a name in the catalogue gets a label with its id, and its line keeps
        // that id for the save.
        for (const RecipeItem &i : m_recipe->items)
            addLine(i.productId, fieldNumber(i.quantity),
                    names.value(i.productId, tr("Unknown product (%1)").arg(i.productId)));
    }
    // A new recipe, or one without items, starts with one blank line, so there is always a line to
    // fill in.
    if (m_lines.isEmpty())
        addLine(std::nullopt, QString(), QString());
    auto *add = ui::button(ui::ButtonRole::text, QStringLiteral("addMaterial"), tr("Add material"), body(),
                           Glyph::add);
    connect(add, &QPushButton::clicked, this, [this] {
        RecipeLine *made = addLine(std::nullopt, QString(), QString());
        made->picker()->lineEdit()->setFocus();
    });
    column()->addWidget(add, 0, Qt::AlignLeft);

    form()->setSaveAction([this] { return save(); });
    // Enter in a field saves, as the save button does (a picker's Enter picks its match first).
    ui::saveOnKeys(this, [this] { saveButton()->click(); });
    // Started after the lines exist. Those get their rows when the items arrive, and the sheet can
    // be used in the meantime.
    startDetached(prepareProducts());
    // The focus is set once control is back in the event loop, after this constructor has
    // finished. The edit is the timer's context, so nothing runs if it has been destroyed by then.
    QTimer::singleShot(0, m_finishedPicker->lineEdit(), [edit = m_finishedPicker->lineEdit()] { edit->setFocus(); });
}

RecipeLine *RecipeSheet::addLine(std::optional<QString> productId, const QString &quantity, const QString &label)
{
    auto *line = new RecipeLine(std::move(productId), quantity, label, body());
    m_linesColumn->addWidget(line);
    m_lines.append(line);
    connect(line, &RecipeLine::removeAsked, this, [this, line] { removeLine(line); });
    // Before the items are ready the line just waits, as prepareProducts() offers them to every
    // line in m_lines; a line added later gets them here.
    if (m_itemsReady)
        line->offer(m_items, m_products);
    updateRemovable();
    return line;
}

void RecipeSheet::removeLine(RecipeLine *line)
{
    // The last line stays, which keeps m_lines from becoming empty; updateRemovable() disables its
    // button for the same reason.
    if (m_lines.size() <= 1)
        return;
    m_lines.removeOne(line);
    line->hide();
    // This runs inside a signal from the line's own button, so deleting the line directly would
    // destroy the sender during its call. It leaves m_lines first, so draft() no longer reads it,
    // and is hidden until the event loop deletes it.
    line->deleteLater();
    updateRemovable();
}

void RecipeSheet::updateRemovable()
{
    for (RecipeLine *l : std::as_const(m_lines))
        l->removeButton()->setEnabled(m_lines.size() > 1);
}

QCoro::Task<> RecipeSheet::prepareProducts()
{
    QPointer<RecipeSheet> self(this);
    QCoro::Task<QList<PickItem>> making = productPickItemsOffThread(m_products);
    QList<PickItem> items = co_await std::move(making);
    // The sheet may have been closed while the items were being made. From here on nothing is
    // awaited, so no line can be added between setting m_itemsReady and the loop below.
    if (!self)
        co_return;
    m_items = std::move(items);
    m_itemsReady = true;
    offerFinished();
    for (RecipeLine *l : std::as_const(m_lines))
        l->offer(m_items, m_products);
}

void RecipeSheet::offerFinished()
{
    SearchPickerField::Callbacks callbacks;
    QPointer<RecipeSheet> self(this);
    callbacks.chooseItem = [self](qsizetype i) {
        if (!self)
            return;
        // Copies the whole product, then offers the rows again so that the picker shows its name.
        self->m_finished = self->m_products.at(i);
        self->offerFinished();
    };
    callbacks.chooseNone = [self] {
        if (!self)
            return;
        self->m_finished.reset();
        self->offerFinished();
    };
    m_finishedPicker->setItems(m_items, m_finished ? std::optional<QString>(m_finished->name) : std::nullopt,
                               std::move(callbacks));
}

// Although const, this writes to the screen: each line's messages are set or cleared as it is
// checked. With no finished product it throws before any line is looked at.
RecipeDraft RecipeSheet::draft() const
{
    if (!m_finished)
        throw UserError(tr("Choose what this recipe makes."));
    RecipeDraft d;
    d.productId = m_finished->id;
    d.name = m_name->edit()->text().trimmed();
    // A name of nothing but spaces counts as empty after trimming and becomes the standard one.
    if (d.name.isEmpty())
        d.name = tr("Standard mix");
    // An unreadable yield counts as 1 here; refusing it is the job of the rule on the field.
    d.outputQty = typedNumber(m_yield->edit()->text(), 1).value_or(1);
    bool wrong = false;
    for (RecipeLine *l : m_lines) {
        const QString typed = l->quantityText().trimmed();
        // Messages are cleared on a skipped line too, in case it was marked before being emptied.
        if (!l->productId() && typed.isEmpty()) {
            l->showProblem(std::nullopt, std::nullopt);
            continue; // an empty line is left out
        }
        const std::optional<double> quantity = typedNumber(typed, 0);
        std::optional<QString> onMaterial;
        std::optional<QString> onQuantity;
        if (!l->productId())
            onMaterial = tr("Choose a material");
        // Written as a negated comparison so that a NaN is refused as well as 0 and negative
        // numbers.
        if (!quantity || !(*quantity > 0))
            onQuantity = tr("Enter a quantity above 0");
        l->showProblem(onMaterial, onQuantity);
        if (onMaterial || onQuantity) {
            // The loop goes on after a wrong line, so one attempt marks them all. With flour 5, a
            // blank line and sugar 0, flour is added, the blank is skipped, sugar gets the
            // quantity message, and the throw follows after the loop.
            wrong = true;
            continue;
        }
        d.items.append({*l->productId(), *quantity});
    }
    if (wrong)
        throw UserError(tr("Check the material lines marked in red."));
    // Reached with no items when every line was blank, which the loop does not count as wrong.
    if (d.items.isEmpty())
        throw UserError(tr("Add at least one material."));
    return d;
}

QCoro::Task<> RecipeSheet::save()
{
    // A UserError thrown here leaves through the returned task before anything is sent.
    const RecipeDraft d = draft();
    // No id tells the service that the recipe is new; an edited one keeps its own.
    const std::optional<QString> id = m_recipe ? std::optional<QString>(m_recipe->id) : std::nullopt;
    QCoro::Task<> saving = m_production.saveRecipe(id, d);
    co_await std::move(saving);
}

} // namespace tandivo::manufacturing
