#pragma once

// The catalogue as a list: each group's heading in capitals, then its
// entries, one compact row each with its glyph and title; the current
// report's row tinted and in the primary colour. Beside the window edge it
// has a light background of its own; in the drawer none.
//
//     auto *list = new CatalogueList(this);
//     list->setCurrent(QStringLiteral("sales_summary"));
//     connect(list, &CatalogueList::picked, this, [this](const QString &id) { ... });
//
// Rows are named "reportEntry_<id>", headings "reportGroup_<group>".

#include <QAbstractButton>
#include <QScrollArea>

class QVBoxLayout;

namespace tandivo::reports {

struct ReportEntry;

// One entry of the list, painted.
class CatalogueRow : public QAbstractButton
{
    Q_OBJECT
public:
    CatalogueRow(const ReportEntry &entry, QWidget *parent = nullptr);

    const QString &reportId() const { return m_id; }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_id;
    int m_glyph;
    bool m_current = false;
    bool m_hovered = false;
};

class CatalogueList : public QScrollArea
{
    Q_OBJECT
public:
    explicit CatalogueList(QWidget *parent = nullptr);

    // The row of `id` is shown current; none is when no entry has that id.
    void setCurrent(const QString &id);
    // In the drawer the list has no background of its own.
    void setInDrawer(bool inDrawer);
    bool isInDrawer() const { return m_inDrawer; }
    CatalogueRow *row(const QString &id) const;
    // The group headings, in order, as shown.
    QStringList headings() const;

Q_SIGNALS:
    void picked(const QString &reportId);

private:
    QList<CatalogueRow *> m_rows;
    QWidget *m_body;
    bool m_inDrawer = false;
};

} // namespace tandivo::reports
