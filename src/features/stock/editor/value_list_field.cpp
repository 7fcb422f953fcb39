/*
 * Edits a list of texts as chips above an entry field. Comma, Enter and the add button end in
 * addTyped(), which merges the field's text into m_values; a chip's remove mark takes one value
 * out. Both ways rebuild the chips from m_values before emitting valuesChanged(), so the row is
 * drawn from the list and holds no state of its own.
 */
#include "features/stock/editor/value_list_field.h"

#include "services/products/product_variants.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

ValueListField::ValueListField(const QString &name, const QString &caption, const QString &hint, QStringList values,
                               QWidget *parent)
    : QWidget(parent), m_name(name), m_values(std::move(values)), m_chips(new QWidget(this)),
      m_chipRow(new QHBoxLayout(m_chips)), m_field(new QLineEdit(this))
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(ui::label(caption, ui::TextRole::label, this));
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(4);
    column->addWidget(m_chips);

    m_field->setObjectName(name + QStringLiteral("Field"));
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(caption);
    auto *add = new QToolButton(this);
    add->setObjectName(name + QStringLiteral("Add"));
    add->setIcon(icons::icon(Glyph::add, 20, ui::color(ui::ColorRole::primary)));
    add->setToolTip(tr("Add"));
    add->setAccessibleName(tr("Add"));
    auto *entry = new QHBoxLayout;
    entry->setContentsMargins(0, 0, 0, 0);
    entry->addWidget(m_field, 1);
    entry->addWidget(add);
    column->addLayout(entry);

    // textEdited fires for the user's typing but not for the clear() in addTyped(), so adding
    // can't trigger itself. Typing "S," adds at the comma.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.endsWith(QLatin1Char(',')))
            addTyped();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &ValueListField::addTyped);
    connect(add, &QToolButton::clicked, this, &ValueListField::addTyped);
    refreshChips();
}

void ValueListField::addTyped()
{
    const bool added = addListedValues(m_values, m_field->text());
    // Cleared even when nothing was added, so a repeated value just empties the field, without a
    // signal.
    m_field->clear();
    if (!added)
        return;
    refreshChips();
    Q_EMIT valuesChanged();
}

void ValueListField::refreshChips()
{
    // The closing stretch has no widget, so only its layout item is freed. Widgets go through
    // deleteLater() because this can run inside the clicked signal of a remove button that is
    // among them.
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const QString n = QString::number(i);
        QPushButton *chip = ui::button(ui::ButtonRole::chip, m_name + u'_' + n, m_values[i], m_chips);
        chip->setFocusPolicy(Qt::NoFocus);
        auto *remove = new QToolButton(m_chips);
        remove->setObjectName(m_name + QStringLiteral("Remove_") + n);
        remove->setIcon(icons::icon(Glyph::close, 16, ui::color(ui::ColorRole::mutedText)));
        remove->setToolTip(tr("Remove %1").arg(m_values[i]));
        remove->setAccessibleName(remove->toolTip());
        // A copy, since a reference into m_values would dangle once the value is removed.
        const QString value = m_values[i];
        connect(remove, &QToolButton::clicked, this, [this, value] {
            m_values.removeOne(value);
            refreshChips();
            Q_EMIT valuesChanged();
        });
        m_chipRow->addWidget(chip);
        m_chipRow->addWidget(remove);
    }
    m_chipRow->addStretch(1);
    m_chips->setVisible(!m_values.isEmpty());
}

} // namespace tandivo::stock
