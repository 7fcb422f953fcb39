/*
 * Shows one page at a time under a strip of segments and makes a page only once its tab is chosen.
 * addTab() stores a factory without calling it. A click on the strip, or hiding the current tab,
 * leads to setCurrent(), which drops an old remade page, makes the new one where needed and then
 * brings strip, stack and signal into line. A hash holds the tabs, a separate list their order.
 */
#include "shared/ui/tab_pages.h"

#include "shared/ui/segmented_control.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::ui {

TabPages::TabPages(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_strip(new SegmentedControl(objectName + QStringLiteral("Strip"), this)),
      m_pages(new QStackedWidget(this))
{
    setObjectName(objectName);
    m_pages->setObjectName(objectName + QStringLiteral("Pages"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_strip, 0, Qt::AlignLeft);
    column->addWidget(m_pages, 1);
    connect(m_strip, &SegmentedControl::chosen, this, [this](const QString &value) {
        if (value != m_current)
            setCurrent(value);
    });
}

void TabPages::addTab(const QString &value, const QString &label, std::function<QWidget *()> make,
                      TabLife life, std::optional<Glyph> glyph)
{
    m_strip->addSegment(value, label, glyph);
    m_tabs.insert(value, Tab{std::move(make), life, {}, true});
    m_order.append(value);
}

void TabPages::setTabShown(const QString &value, bool shown)
{
    auto it = m_tabs.find(value);
    if (it == m_tabs.end() || it->shown == shown)
        return;
    it->shown = shown;
    m_strip->setSegmentShown(value, shown);
    if (shown || value != m_current)
        return;
    // A QHash has no fixed order, so m_order decides which tab comes first; with no tab left
    // shown, the current one stays.
    for (const QString &other : std::as_const(m_order)) {
        if (m_tabs.value(other).shown) {
            setCurrent(other);
            return;
        }
    }
}

void TabPages::setStripShown(bool shown)
{
    m_strip->setVisible(shown);
}

QWidget *TabPages::page() const
{
    return m_tabs.contains(m_current) ? m_tabs.value(m_current).page.data() : nullptr;
}

void TabPages::setCurrent(const QString &value)
{
    auto it = m_tabs.find(value);
    if (it == m_tabs.end())
        return;
    if (QWidget *old = page(); old && value != m_current && m_tabs.value(m_current).life == TabLife::remade) {
        m_pages->removeWidget(old);
        // A request of the old page that still runs finds it gone.
        delete old;
    }
    it = m_tabs.find(value);
    // Choosing the current remade tab again keeps its page; only a change of tab, or a page
    // already gone, calls the factory.
    const bool remake = it->life == TabLife::remade && value != m_current;
    if (!it->page || remake) {
        delete it->page.data();
        it->page = it->make();
        m_pages->addWidget(it->page);
    }
    // Set before the strip, so a chosen signal carrying this same value would be ignored by the
    // constructor's handler.
    m_current = value;
    m_strip->setValue(value);
    m_pages->setCurrentWidget(it->page);
    Q_EMIT currentChanged(value);
}

} // namespace tandivo::ui
