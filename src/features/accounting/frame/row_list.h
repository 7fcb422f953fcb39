#pragma once

// The painted lists of the accounting views (journal entries, expenses, the
// chart): a list view without a frame over the caller's model and row
// delegate, no widget per row. A click or Enter on a row chooses it, once.
// `uniform`: every row as tall as the first, so that a list of 100,000 rows
// is laid out at once.

#include <QListView>

class QAbstractItemModel;
class QStyledItemDelegate;

namespace tandivo::accounting {

class RowList : public QListView
{
    Q_OBJECT
public:
    // Takes over the model and the delegate.
    RowList(const QString &objectName, QAbstractItemModel *model, QStyledItemDelegate *delegate, bool uniform,
            QWidget *parent = nullptr);

Q_SIGNALS:
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tandivo::accounting
