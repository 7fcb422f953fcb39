#pragma once

// The cells of a line table (line_table.h) by kind: a money, quantity or
// number field, a text field or a product picker as the editor, each
// keystroke handed to the model, which keeps the text as typed; a cell whose
// text does not read drawn with a red frame (its editor with a red outline);
// and the row's buttons, painted, or real tool buttons where the table keeps
// its editors open. An editor showing the same number the house way keeps it.

#include <QStyledItemDelegate>

namespace tandivo::ui {

class LineTable;

class LineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LineDelegate(LineTable *table);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    LineTable *m_table;
};

} // namespace tandivo::ui
