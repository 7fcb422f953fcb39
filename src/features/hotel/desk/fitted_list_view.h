#pragma once

// A list of rows of one height that is as tall as its rows and never scrolls
// by itself: it stands in a page that scrolls as a whole (the desk's
// arrivals and departures). The model paints through the list's delegate;
// no widget is made per row.

#include <QListView>

namespace tandivo::hotel {

class FittedListView : public QListView
{
    Q_OBJECT
public:
    FittedListView(const QString &objectName, int rowHeight, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void fit();

    int m_rowHeight;
};

} // namespace tandivo::hotel
