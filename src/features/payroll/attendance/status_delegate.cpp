/*
 * Edits one status cell of the register through a combo box. The view makes the editor,
 * setEditorData() selects the row's status, and a choice runs commitData, which leads the view to
 * setModelData(), then closeEditor.
 */
#include "features/payroll/attendance/status_delegate.h"

#include "features/payroll/attendance/register_model.h"

#include "services/payroll/attendance.h"

#include <QComboBox>
#include <QTimer>

namespace tandivo::payroll {

QWidget *StatusDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("attendanceStatus"));
    for (const QString &s : attendanceStatuses())
        box->addItem(RegisterModel::statusLabel(s), s);
    // createEditor() is const but the signals are not, so emitting them takes a non-const pointer.
    auto *self = const_cast<StatusDelegate *>(this);
    connect(box, &QComboBox::activated, self, [self, box] {
        // Commit comes first: closing lets the view dispose of the box that holds the choice.
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
    // Opened to choose: the list shows at once.
    QTimer::singleShot(0, box, [box] {
        if (box->isVisible())
            box->showPopup();
    });
    return box;
}

void StatusDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // A status outside the list gives -1 and shows the first one.
    const int at = box->findData(index.data(RegisterModel::statusRole));
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void StatusDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    model->setData(index, box->currentData());
}

} // namespace tandivo::payroll
