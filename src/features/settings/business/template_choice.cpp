/*
 * Offers a fixed list of templates as radio rows and keeps the chosen key in m_value. A click on a
 * row is turned into a click on its radio button, and the group's buttonClicked handler then
 * stores the key and emits changed. setValue takes the other path: it stores the key and sets the
 * marks directly, without a signal. The marks follow m_value, which may hold a key that has no
 * row.
 */
#include "features/settings/business/template_choice.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

// The title of a template: its key with the first letter in upper case.
QString titleOf(const QString &key)
{
    // "classic" becomes "Classic"; an empty key stays empty.
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

// A row that passes a click anywhere on it to its radio mark.
class TemplateRow : public QWidget
{
public:
    TemplateRow(QRadioButton *radio, const QString &description) : m_radio(radio)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(8);
        layout->addWidget(radio);
        layout->addWidget(ui::label(description, ui::TextRole::caption, this), 1);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // As with a button, letting go outside the row chooses nothing. click() is used rather
        // than setChecked because only a click makes the group emit buttonClicked.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_radio->click();
    }

private:
    QRadioButton *m_radio;
};

} // namespace

QList<TemplateEntry> documentTemplates()
{
    return {
        {QStringLiteral("classic"), TemplateChoice::tr("logo left, accent rule, traditional layout")},
        {QStringLiteral("modern"), TemplateChoice::tr("bold colour band header, striped rows")},
        {QStringLiteral("minimal"), TemplateChoice::tr("clean black & white, lots of whitespace")},
        {QStringLiteral("professional"), TemplateChoice::tr("big title, business block right, indigo table")},
        {QStringLiteral("notebook"), TemplateChoice::tr("handwritten ruled-paper style with a quote banner")},
        {QStringLiteral("statement"),
         TemplateChoice::tr("oversized title, four-column header, dark table band")}};
}

QList<TemplateEntry> receiptTemplates()
{
    return {{QStringLiteral("classic"), TemplateChoice::tr("Monospace, dashed rules")},
            {QStringLiteral("compact"), TemplateChoice::tr("Smaller, saves paper")},
            {QStringLiteral("modern"), TemplateChoice::tr("Accent header, bold total")}};
}

TemplateChoice::TemplateChoice(const QString &objectName, const QString &title, const QString &hint,
                               const QList<TemplateEntry> &entries, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *heading = ui::label(title, ui::TextRole::rowTitle, this);
    column->addWidget(heading);
    column->addWidget(ui::wrappedLabel(hint, ui::TextRole::helper, this));
    column->addSpacing(4);
    for (const TemplateEntry &entry : entries) {
        auto *radio = new QRadioButton(titleOf(entry.key));
        radio->setObjectName(objectName + QLatin1Char('_') + entry.key);
        // The key is kept on the button itself, since the visible title differs from it in case.
        radio->setProperty("templateKey", entry.key);
        m_group->addButton(radio);
        m_rows << radio;
        // Adding the radio to the row's layout makes the row its parent; m_rows and the group only
        // point to it.
        column->addWidget(new TemplateRow(radio, entry.description));
    }
    // buttonClicked comes from clicks, not from setChecked, so setValue does not end up here.
    connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *button) {
        const QString key = button->property("templateKey").toString();
        // A click on the row already chosen is no change.
        if (key == m_value)
            return;
        m_value = key;
        Q_EMIT changed();
    });
}

void TemplateChoice::setValue(const QString &key)
{
    // Stored before the lookup and whether or not a row matches, so value() gives back an unknown
    // key unaltered.
    m_value = key;
    QRadioButton *match = row(key);
    // An exclusive group keeps one button checked: let go of it to show none.
    m_group->setExclusive(false);
    // When no row matches, match is null and every mark is cleared.
    for (QRadioButton *r : std::as_const(m_rows))
        r->setChecked(r == match);
    m_group->setExclusive(true);
}

QRadioButton *TemplateChoice::row(const QString &key) const
{
    for (QRadioButton *r : m_rows) {
        if (r->property("templateKey").toString() == key)
            return r;
    }
    return nullptr;
}

} // namespace tandivo::settings
