#pragma once

// The till's sheets that list records to choose one from (held orders,
// waiting orders): a centred line when there is nothing to list, else a
// heading over rows that end in a small button (RowButtonView), the first
// row current and the keyboard on the rows. Each row draws itself with a
// SheetRowDelegate: the hover and focus wash, then the subclass's row.

#include "shared/bottom_sheet.h"

#include <QStyledItemDelegate>

class QAbstractItemModel;

namespace tandivo::pos {

class RowButtonView;

class ChoiceSheet : public BottomSheet
{
    Q_OBJECT
public:
    using BottomSheet::BottomSheet;

protected:
    // Nothing to choose from: `text` centred.
    void showNone(const QString &text, const QString &objectName);
    // The heading and the rows; the view takes the model and the delegate.
    RowButtonView *showRows(const QString &heading, const QString &headingName, const QString &rowsName,
                            QAbstractItemModel *model, QStyledItemDelegate *delegate);
};

class SheetRowDelegate : public QStyledItemDelegate
{
public:
    SheetRowDelegate(int rowHeight, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const final;

protected:
    virtual void paintRow(QPainter *p, const QRect &row, const QModelIndex &index) const = 0;

    // The title in bold over the subtitle in the muted tone, centred in the
    // row's height from `left`, each cut to `width` (the subtitle to
    // `subtitleWidth` when given). The subtitle's box and its text as drawn.
    struct Subtitle
    {
        QRect box;
        QString text;
    };
    static Subtitle paintTitles(QPainter *p, const QRect &row, int left, int width, const QString &title,
                                const QString &subtitle, int subtitleWidth = -1);

private:
    int m_rowHeight;
};

} // namespace tandivo::pos
