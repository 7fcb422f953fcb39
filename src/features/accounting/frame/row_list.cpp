/*
 * Sets up a list view over the caller's model and delegate, and reports the chosen row by number,
 * whether it came from a click or from the keyboard.
 */
#include "features/accounting/frame/row_list.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace tandivo::accounting {

RowList::RowList(const QString &objectName, QAbstractItemModel *model, QStyledItemDelegate *delegate,
                 bool uniform, QWidget *parent)
    : QListView(parent)
{
    setObjectName(objectName);
    // As children of the list, the model and the delegate are deleted with it, so the caller must
    // not delete them later.
    model->setParent(this);
    setModel(model);
    delegate->setParent(this);
    setItemDelegate(delegate);
    setUniformItemSizes(uniform);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowChosen(index.row()); });
}

void RowList::keyPressEvent(QKeyEvent *event)
{
    // The key is not passed on to the base class, so it has no second effect there. Without a
    // current row it takes the usual path.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT rowChosen(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace tandivo::accounting
