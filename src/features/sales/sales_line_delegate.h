#pragma once

// The always-open editors of the line table: a product picker, number fields
// that hand every keystroke to the model (which keeps the text as typed),
// and the remove button. An editor shows its line's current values whenever
// the model changes them; a field is not rewritten while it holds that text.

#include <QStyledItemDelegate>

namespace tandivo::sales {

class SalesLineTable;

class SalesLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SalesLineDelegate(SalesLineTable *table);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    SalesLineTable *m_table;
};

} // namespace tandivo::sales
