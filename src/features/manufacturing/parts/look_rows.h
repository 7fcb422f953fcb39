#pragma once

// The rows of the production and recipe lists: a glyph in its colour, a
// title (struck through for what no longer counts), a small subtitle and, at
// the right end, a figure in bold over a small caption. The model works each
// row's look out when it is painted, so 20,000 runs cost nothing until
// scrolled into sight.

#include "core/off_thread.h"
#include "shared/icons.h"
#include "shared/ui/record_model.h"

#include <QList>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

namespace tandivo::manufacturing {

struct RowLook
{
    Glyph glyph = Glyph::eventNote;
    ui::ColorRole glyphColour = ui::ColorRole::mutedText;
    QString title;
    bool struck = false;
    QString subtitle;
    QString figure; // none when empty
    QString figureCaption;
};

enum LookRole {
    subtitleRole = Qt::UserRole + 10,
    figureRole,
    figureCaptionRole,
    glyphRole,
    glyphColourRole,
    struckRole,
};

template <typename R> class LookModel : public ui::RecordTableModel
{
public:
    LookModel(std::function<RowLook(const R &)> look, QObject *parent = nullptr)
        : ui::RecordTableModel(parent), m_look(std::move(look))
    {}
    ~LookModel() override { letGo(std::exchange(m_rows, {})); }

    void setRows(QList<R> rows)
    {
        beginResetModel();
        QList<R> old = std::exchange(m_rows, std::move(rows));
        endResetModel();
        letGo(std::move(old));
    }
    const QList<R> &rows() const { return m_rows; }
    const R &at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const RowLook look = m_look(m_rows.at(index.row()));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return look.title;
        case subtitleRole:
            return look.subtitle;
        case figureRole:
            return look.figure;
        case figureCaptionRole:
            return look.figureCaption;
        case glyphRole:
            return int(look.glyph);
        case glyphColourRole:
            return int(look.glyphColour);
        case struckRole:
            return look.struck;
        default:
            return {};
        }
    }

    ui::ColumnKind columnKind(int) const override { return ui::ColumnKind::text; }
    bool rowMatches(int row, const QString &needle) const override
    {
        return m_look(m_rows.at(row)).title.contains(needle, Qt::CaseInsensitive);
    }
    // The service's order is kept: rows are never sorted here.
    bool rowLess(int, int left, int right) const override { return left < right; }

protected:
    QString columnTitle(int) const override { return QString(); }

private:
    // Twenty thousand runs take longer to free than a frame lasts.
    static void letGo(QList<R> rows)
    {
        if (rows.size() >= 2000)
            releaseOffThread(std::move(rows));
    }

    std::function<RowLook(const R &)> m_look;
    QList<R> m_rows;
};

class LookDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tandivo::manufacturing
