#pragma once

// Layouts written as what they hold, one under the other or side by side,
// with margins and spacing by role so that screens share their measures:
//
//     ui::VBox{m_title,
//              ui::HBox{ui::stretched(m_picker, 3), ui::aligned(m_add, Qt::AlignBottom), ui::Space{16}},
//              ui::FormRows{{tr("Reference"), m_reference}, {tr("Paid"), m_paid}},
//              ui::Stretch{}}
//         .spacing(ui::Spacing::group)
//         .attachTo(this);                       // this widget's layout, no margins
//
//     ui::HBox{m_units, ui::Stretch{}, m_total}.in(card);   // a new widget in `card` holding the row
//     ui::VBox{m_name, m_phone}.fill(dialog->body());      // appended to a layout that exists
//
// An item is a widget (any QWidget pointer), a layout, a nested VBox, HBox
// or FormRows, a Stretch or a Space. A layout made has no margins unless
// `margins` names a role. Without `spacing`, a layout set on a widget (`in`,
// `attachTo`) has the style's, and one nested in another takes its parent's.
// Labels of FormRows are plain text.

#include <QMargins>
#include <QString>
#include <Qt>

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace tandivo::ui {

// The space around what a layout holds.
enum class Margins {
    none,  // 0
    tight, // 8 all round: a chip, a small panel
    card,  // 16 at the sides, 12 above and below: a card's content, a list row
    page,  // 24 at the sides, 16 above, 24 below: a page or a sheet
};
QMargins marginsOf(Margins role);

// The space between the items of a layout.
enum class Spacing {
    none,    // 0
    hair,    // 2: a caption and its value
    tight,   // 4
    related, // 8: controls that belong together
    group,   // 12: the groups of a form
    section, // 16: sections of a page
};
int spacingOf(Spacing role);

// Room that grows: takes what the others leave, by its factor.
struct Stretch
{
    int factor = 1;
};

// A fixed gap, in pixels.
struct Space
{
    int size = 0;
};

class LayoutSpec;

class LayoutItem
{
public:
    LayoutItem(QWidget *widget) : m_what(widget) {}
    LayoutItem(QLayout *layout) : m_what(layout) {}
    LayoutItem(Stretch stretch) : m_what(stretch) {}
    LayoutItem(Space space) : m_what(space) {}
    template <std::derived_from<LayoutSpec> Spec>
    LayoutItem(Spec spec) : m_what(std::shared_ptr<const LayoutSpec>(std::make_shared<Spec>(std::move(spec))))
    {}

    // In a row or a column: its share of the room, and where it sits in its cell.
    LayoutItem &stretch(int factor)
    {
        m_stretch = factor;
        return *this;
    }
    LayoutItem &align(Qt::Alignment alignment)
    {
        m_align = alignment;
        return *this;
    }

    void addTo(QBoxLayout &box) const;
    // A row of a form: with a label, or across both columns without one.
    void addTo(QFormLayout &form, const QString &label) const;

private:
    std::variant<QWidget *, QLayout *, Stretch, Space, std::shared_ptr<const LayoutSpec>> m_what;
    int m_stretch = 0;
    Qt::Alignment m_align;
};

// A widget that takes `factor` shares of the room of its row or column.
inline LayoutItem stretched(QWidget *widget, int factor)
{
    return LayoutItem(widget).stretch(factor);
}
// A widget placed within its cell.
inline LayoutItem aligned(QWidget *widget, Qt::Alignment alignment)
{
    return LayoutItem(widget).align(alignment);
}

// What VBox, HBox and FormRows share: the measures, and how the layout is made.
class LayoutSpec
{
public:
    virtual ~LayoutSpec() = default;

    // The layout with its items (whose parents become the widget it is set on).
    virtual QLayout *make() const = 0;

    // Sets the layout on `widget`, which has none yet.
    QLayout *attachTo(QWidget *widget) const;
    // A new widget holding the layout, its parent `parent`.
    QWidget *in(QWidget *parent) const;

protected:
    void measure(QLayout &layout) const;

    Margins m_margins = Margins::none;
    std::optional<Spacing> m_spacing;
};

// A box of items one after the other; VBox and HBox are its two directions.
template <typename Self> class BoxSpec : public LayoutSpec
{
public:
    BoxSpec(std::initializer_list<LayoutItem> items) : m_items(items) {}

    Self &margins(Margins role)
    {
        m_margins = role;
        return static_cast<Self &>(*this);
    }
    Self &spacing(Spacing role)
    {
        m_spacing = role;
        return static_cast<Self &>(*this);
    }

    // Appends the items to a box that exists; its measures stay unless set here.
    void fill(QBoxLayout *box) const;

protected:
    std::vector<LayoutItem> m_items;
};

class VBox : public BoxSpec<VBox>
{
public:
    using BoxSpec::BoxSpec;
    QLayout *make() const override;
    QVBoxLayout *attachTo(QWidget *widget) const;
};

class HBox : public BoxSpec<HBox>
{
public:
    using BoxSpec::BoxSpec;
    QLayout *make() const override;
    QHBoxLayout *attachTo(QWidget *widget) const;
};

// Rows of a form: a plain-text label at the left, its field at the right; a
// row with an empty label spans both.
class FormRows : public LayoutSpec
{
public:
    struct Entry
    {
        QString label;
        LayoutItem field;
    };
    FormRows(std::initializer_list<Entry> rows) : m_rows(rows) {}

    FormRows &margins(Margins role)
    {
        m_margins = role;
        return *this;
    }
    FormRows &spacing(Spacing role)
    {
        m_spacing = role;
        return *this;
    }

    QLayout *make() const override;

private:
    std::vector<Entry> m_rows;
};

} // namespace tandivo::ui
