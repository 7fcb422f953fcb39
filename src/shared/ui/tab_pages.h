#pragma once

// A tab strip over the pages it switches between: a segmented control at the
// left above the chosen page, which fills the rest. A tab's page is made when
// the tab is first chosen; a kept page stays for when its tab comes back
// (with what was typed in it), a remade one is made anew each time its tab is
// chosen (a manager that loads again and drops what it had not saved).
//
//     m_tabs = new ui::TabPages(QStringLiteral("settingsTabs"), this);
//     m_tabs->addTab(QStringLiteral("business"), tr("Business"), [this] { return businessForm(); });
//     m_tabs->addTab(QStringLiteral("users"), tr("Users"),
//                    [this] { return new UsersManager(m_scope); }, ui::TabLife::remade, Glyph::people);
//     m_tabs->setTabShown(QStringLiteral("hotel"), isHotel);
//     m_tabs->setCurrent(QStringLiteral("business"));   // emits currentChanged
//
// The strip is "<name>Strip", its segments "<name>Strip_<value>".

#include "shared/icons.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace tandivo::ui {

class SegmentedControl;

enum class TabLife { kept, remade };

class TabPages : public QWidget
{
    Q_OBJECT
public:
    explicit TabPages(const QString &objectName, QWidget *parent = nullptr);

    void addTab(const QString &value, const QString &label, std::function<QWidget *()> make,
                TabLife life = TabLife::kept, std::optional<Glyph> glyph = std::nullopt);
    // A hidden tab's segment is gone from the strip; when it was the current
    // one, the first shown tab becomes current.
    void setTabShown(const QString &value, bool shown);
    // Hides the strip (a user who sees one tab only); the current page stays.
    void setStripShown(bool shown);

    SegmentedControl *strip() const { return m_strip; }
    QString current() const { return m_current; }
    // The current tab's page; none before a tab was chosen.
    QWidget *page() const;
    // Shows the tab's page (made or remade as its life says).
    void setCurrent(const QString &value);

Q_SIGNALS:
    void currentChanged(const QString &value);

private:
    struct Tab
    {
        std::function<QWidget *()> make;
        TabLife life;
        QPointer<QWidget> page;
        bool shown = true;
    };

    SegmentedControl *m_strip;
    QStackedWidget *m_pages;
    QHash<QString, Tab> m_tabs;
    QStringList m_order;
    QString m_current;
};

} // namespace tandivo::ui
