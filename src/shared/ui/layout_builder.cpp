/*
 * Turns layout descriptions into Qt layouts. attachTo and in call the virtual make, which creates
 * a layout, measures it and lets each item add itself; an item holding a nested spec calls that
 * spec's make in turn, so a whole tree is built from the top down. Nothing is created before that,
 * except the widgets and layouts the caller passed in.
 */
#include "shared/ui/layout_builder.h"

#include "shared/ui/labels.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace tandivo::ui {

QMargins marginsOf(Margins role)
{
    switch (role) {
    case Margins::none:
        return {0, 0, 0, 0};
    case Margins::tight:
        return {8, 8, 8, 8};
    case Margins::card:
        return {16, 12, 16, 12};
    case Margins::page:
        return {24, 16, 24, 24};
    }
    return {};
}

int spacingOf(Spacing role)
{
    switch (role) {
    case Spacing::none:
        return 0;
    case Spacing::hair:
        return 2;
    case Spacing::tight:
        return 4;
    case Spacing::related:
        return 8;
    case Spacing::group:
        return 12;
    case Spacing::section:
        return 16;
    }
    // Reached only by a value outside the enum; a negative spacing leaves the choice to Qt.
    return -1;
}

// The last branch can only be a nested spec, as the four other alternatives are tested before it.
// Alignment applies to widgets alone.
void LayoutItem::addTo(QBoxLayout &box) const
{
    if (QWidget *const *w = std::get_if<QWidget *>(&m_what))
        box.addWidget(*w, m_stretch, m_align);
    else if (QLayout *const *l = std::get_if<QLayout *>(&m_what))
        box.addLayout(*l, m_stretch);
    else if (const Stretch *s = std::get_if<Stretch>(&m_what))
        box.addStretch(s->factor);
    else if (const Space *s = std::get_if<Space>(&m_what))
        box.addSpacing(s->size);
    else
        box.addLayout(std::get<std::shared_ptr<const LayoutSpec>>(m_what)->make(), m_stretch);
}

void LayoutItem::addTo(QFormLayout &form, const QString &label) const
{
    QWidget *field = nullptr;
    QLayout *fieldLayout = nullptr;
    if (QWidget *const *w = std::get_if<QWidget *>(&m_what))
        field = *w;
    else if (QLayout *const *l = std::get_if<QLayout *>(&m_what))
        fieldLayout = *l;
    else if (const auto *spec = std::get_if<std::shared_ptr<const LayoutSpec>>(&m_what))
        fieldLayout = (*spec)->make();
    else
        return; // a stretch or a gap has no place in a form
    if (label.isEmpty()) {
        if (field)
            form.addRow(field);
        else
            form.addRow(fieldLayout);
        return;
    }
    // The caption is made here because addRow with a string would create its own label, with Qt's
    // automatic text format. It has no parent yet; the form gives it one.
    QLabel *caption = ui::label(label, TextRole::body);
    if (field)
        form.addRow(caption, field);
    else
        form.addRow(caption, fieldLayout);
}

void LayoutSpec::measure(QLayout &layout) const
{
    // Set even for Margins::none, since a layout on a widget would otherwise take the style's
    // margins.
    layout.setContentsMargins(marginsOf(m_margins));
    if (m_spacing)
        layout.setSpacing(spacingOf(*m_spacing));
}

QLayout *LayoutSpec::attachTo(QWidget *widget) const
{
    QLayout *layout = make();
    // Qt refuses a second layout on a widget, so the widget must come without one.
    widget->setLayout(layout);
    return layout;
}

QWidget *LayoutSpec::in(QWidget *parent) const
{
    auto *holder = new QWidget(parent);
    attachTo(holder);
    return holder;
}

template <typename Self> void BoxSpec<Self>::fill(QBoxLayout *box) const
{
    // The box already exists, so Margins::none means untouched here, not zero as in measure.
    if (m_margins != Margins::none)
        box->setContentsMargins(marginsOf(m_margins));
    if (m_spacing)
        box->setSpacing(spacingOf(*m_spacing));
    for (const LayoutItem &item : m_items)
        item.addTo(*box);
}

// The body of fill is only in this file, so both instances that callers link to must be created
// here.
template class BoxSpec<VBox>;
template class BoxSpec<HBox>;

QLayout *VBox::make() const
{
    auto *column = new QVBoxLayout;
    measure(*column);
    for (const LayoutItem &item : m_items)
        item.addTo(*column);
    return column;
}

QVBoxLayout *VBox::attachTo(QWidget *widget) const
{
    // The cast holds because VBox::make returns a QVBoxLayout; a change there must keep to that
    // type.
    return static_cast<QVBoxLayout *>(LayoutSpec::attachTo(widget));
}

QLayout *HBox::make() const
{
    auto *row = new QHBoxLayout;
    measure(*row);
    for (const LayoutItem &item : m_items)
        item.addTo(*row);
    return row;
}

QHBoxLayout *HBox::attachTo(QWidget *widget) const
{
    return static_cast<QHBoxLayout *>(LayoutSpec::attachTo(widget));
}

QLayout *FormRows::make() const
{
    auto *form = new QFormLayout;
    measure(*form);
    for (const Entry &row : m_rows)
        row.field.addTo(*form, row.label);
    return form;
}

} // namespace tandivo::ui
