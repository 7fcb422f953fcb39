/*
 * Keeps a QListView as tall as its rows, so that the page around it does the scrolling. Resets,
 * inserts and removals in the model run fit(), which fixes the height at row count times row
 * height.
 */
#include "features/hotel/desk/fitted_list_view.h"

namespace tandivo::hotel {

FittedListView::FittedListView(const QString &objectName, int rowHeight, QWidget *parent)
    : QListView(parent), m_rowHeight(rowHeight)
{
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the view measure one row for all, which holds because the rows share one height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The page behind shows through between the cards.
    setProperty("embedded", true);
}

void FittedListView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &FittedListView::fit);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FittedListView::fit);
    fit();
}

QSize FittedListView::sizeHint() const
{
    // Without a model the height is 0; three rows of 60 give 180.
    const int rows = model() ? model()->rowCount() : 0;
    return {QListView::sizeHint().width(), rows * m_rowHeight};
}

QSize FittedListView::minimumSizeHint() const
{
    // Width 0 lets the page get narrower than the list's own hint.
    return {0, sizeHint().height()};
}

void FittedListView::fit()
{
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

} // namespace tandivo::hotel
