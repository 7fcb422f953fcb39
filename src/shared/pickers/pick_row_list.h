#pragma once

// A compact list of pick rows: the item rows with an optional second line,
// the none row in italics, the create row with an add icon in semi-bold, and
// a green check mark on the chosen row. Used under the picker field and in
// the search sheet. It never takes the focus, so that clicking a row leaves
// the focus in the search box.

#include "shared/pickers/pick_rows.h"

#include <QListView>

#include <optional>

class QAbstractListModel;

namespace tandivo {

class PickRowList : public QListView
{
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, KindRole, CheckedRole };

    explicit PickRowList(QWidget *parent = nullptr);

    // `checkedItem`: the item (an index into the items) that carries the check mark.
    void setRows(QList<PickRow> rows, std::optional<qsizetype> checkedItem = std::nullopt);
    const QList<PickRow> &rows() const { return m_rows; }

    // Moves the highlight by `delta` rows, stopping at the ends.
    void moveHighlight(int delta);
    // The highlighted row, -1 when none.
    int highlightedRow() const;
    // The height that shows every row without scrolling.
    int contentHeight() const;

Q_SIGNALS:
    // A row was clicked (an index into rows()).
    void rowPicked(int row);

private:
    class Model;
    Model *m_model;
    QList<PickRow> m_rows;
};

} // namespace tandivo
