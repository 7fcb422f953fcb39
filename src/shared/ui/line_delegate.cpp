/*
 * Makes the editors of a line table's cells, paints the cells and handles their key and mouse
 * events. Each keystroke goes from a field's textEdited signal to the model's setData; the model
 * announces the change and the view calls setEditorData, which leaves the field alone when it
 * already shows the same text or number. setModelData runs on commit and hands over only what the
 * model does not hold yet. Button presses wait for the event loop, since a press may remove the
 * row it came from. Keys behave differently under the table's two editing modes.
 */
#include "shared/ui/line_delegate.h"

#include "shared/icons.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/money_field.h"
#include "shared/ui/number_text.h"
#include "shared/ui/quantity_field.h"
#include "shared/ui/roles.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace tandivo::ui {

namespace {

constexpr int kCellMargin = 3;
constexpr int kButtonGlyph = 18;

} // namespace

LineDelegate::LineDelegate(LineTable *table) : QStyledItemDelegate(table), m_table(table) {}

QWidget *LineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    LineTableModel *model = m_table->lineModel();
    const LineTableModel::CellSpec spec = model->spec(index.column());
    // Rows can come and go while the editor lives. The persistent index follows its line (row 2
    // becomes row 3 when a line is inserted above) and turns invalid when that line is removed.
    const QPersistentModelIndex at(index);
    const QPointer<LineTableModel> guard(model);
    switch (spec.kind) {
    case CellKind::product: {
        // The picker gets only its looks here; its options and value come later, from
        // setEditorData through bindPicker.
        auto *picker = new SearchPickerField(parent);
        picker->setObjectName(spec.name);
        picker->setDense(true);
        picker->setHint(spec.pickerHint);
        if (!spec.createLabel.isEmpty())
            picker->setCreateLabel(spec.createLabel);
        return picker;
    }
    case CellKind::button: {
        auto *b = new QToolButton(parent);
        b->setObjectName(spec.name);
        b->setIcon(icons::icon(spec.glyph, kButtonGlyph, color(ColorRole::onSurfaceVariant)));
        b->setAutoRaise(true);
        b->setToolTip(spec.toolTip);
        // After the click has ended: what it does may remove this button's row.
        connect(b, &QToolButton::clicked, model, [guard, at] {
            QTimer::singleShot(0, guard, [guard, at] {
                if (guard && at.isValid())
                    guard->press(at.row(), at.column());
            });
        });
        return b;
    }
    // Without an editor the cell stays painted, in both editing modes.
    case CellKind::shown:
        return nullptr;
    case CellKind::text:
    case CellKind::number:
    case CellKind::money:
    case CellKind::quantity:
        break;
    }
    // Only money and text are asked for by name, so number and quantity cells share QuantityField.
    QLineEdit *edit = nullptr;
    if (spec.kind == CellKind::money)
        edit = new MoneyField(spec.name, parent);
    else if (spec.kind == CellKind::text)
        edit = new QLineEdit(parent);
    else
        edit = new QuantityField(spec.name, parent);
    edit->setObjectName(spec.name);
    // The cast gives null for a plain QLineEdit, so text columns get neither the sign rule nor the
    // numeric input hint.
    if (auto *number = qobject_cast<NumberField *>(edit)) {
        number->setAllowNegative(spec.allowNegative);
        number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    edit->setAlignment(
        model->index(index.row(), index.column()).data(Qt::TextAlignmentRole).value<Qt::Alignment>());
    // Every keystroke reaches the line at once: its amount and the totals follow the typing.
    connect(edit, &QLineEdit::textEdited, model, [guard, at](const QString &text) {
        // textEdited fires for the user's typing but not for setText, so a refresh from
        // setEditorData cannot loop back into setData.
        if (guard && at.isValid())
            guard->setData(guard->index(at.row(), at.column()), text);
    });
    return edit;
}

void LineDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *picker = qobject_cast<SearchPickerField *>(editor)) {
        // Any change to the line announces its whole row, so an open picker is bound again each
        // time, not just when it is created.
        m_table->lineModel()->bindPicker(picker, index.row(), index.column());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // A field that shows the same number in the house style keeps it.
        const QString text = index.data(Qt::EditRole).toString();
        // The test that `shown` holds a value is needed: two texts that do not read both give
        // nullopt, which compare equal, and the newer text would never be shown. When the field
        // says 1.50, the model 1.5 and both read as the same number, setText is skipped and the
        // cursor stays put.
        const std::optional<double> shown = readNumber(edit->text());
        if (edit->text() != text && !(shown && shown == readNumber(text)))
            edit->setText(text);
        // Without a problem the role gives an invalid QVariant: the outline goes and toString()
        // empties the tooltip, so correcting a cell clears both.
        setInvalid(edit, index.data(LineTableModel::problemRole).isValid());
        edit->setToolTip(index.data(LineTableModel::problemRole).toString());
    } else if (auto *b = qobject_cast<QToolButton *>(editor)) {
        // The flags come from the column's `enabled` check on this line, so the button follows
        // changes in the line's other cells.
        b->setEnabled(index.flags().testFlag(Qt::ItemIsEnabled));
    }
}

void LineDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Keystrokes reached the model as they were typed; only a text it does
    // not hold yet is handed over (a number shown the house way is the same).
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const QString held = index.data(Qt::EditRole).toString();
    // Values are compared only in number columns. In a text column 007 and 7 are different texts,
    // and the edit has to be handed over.
    const bool number = isNumberKind(m_table->lineModel()->spec(index.column()).kind);
    const std::optional<double> shown = number ? readNumber(edit->text()) : std::nullopt;
    if (edit->text() != held && !(shown && shown == readNumber(held)))
        model->setData(index, edit->text());
}

void LineDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    // The inset leaves the cell's edge visible around the field: a cell of 100 by 36 pixels gets
    // an editor of 94 by 30.
    editor->setGeometry(option.rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin));
}

void LineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const LineTableModel::CellSpec spec = m_table->lineModel()->spec(index.column());
    if (spec.kind == CellKind::button) {
        // An open editor (a tool button) covers the cell where the table keeps them.
        if (m_table->editing() == LineEditing::alwaysOpen)
            return;
        const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
        icons::paint(painter, option.rect, spec.glyph, kButtonGlyph,
                     color(enabled ? ColorRole::onSurfaceVariant : ColorRole::disabledText));
        // A painted button has no widget to show focus, so the current cell gets a dotted frame;
        // LineTable::keyPressEvent presses it on Enter or Space.
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(color(ColorRole::primary), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
        return;
    }
    QStyleOptionViewItem shown = option;
    const bool problem = index.data(LineTableModel::problemRole).isValid();
    if (problem)
        shown.palette.setColor(QPalette::Text, color(ColorRole::error));
    QStyledItemDelegate::paint(painter, shown, index);
    // Drawn after the base class has painted, so that the cell's background cannot cover the
    // frame. The extra half pixel centres the one-pixel pen on whole pixels and keeps the straight
    // edges sharp.
    if (problem) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(color(ColorRole::error), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(
            QRectF(option.rect)
                .adjusted(kCellMargin + 0.5, kCellMargin + 0.5, -kCellMargin - 0.5, -kCellMargin - 0.5),
            4, 4);
        painter->restore();
    }
}

bool LineDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The kind of event first: editors get events while the table is being destroyed.
    auto *edit = event->type() == QEvent::KeyPress ? qobject_cast<QLineEdit *>(object) : nullptr;
    if (edit && m_table->editing() == LineEditing::onDemand) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Remembered before the commit, because commitData and closeEditor run model and view
            // code that may change the current cell or the rows.
            const QPersistentModelIndex from = m_table->currentIndex();
            Q_EMIT commitData(edit);
            // NoHint keeps the view from choosing a next cell itself; editNextLine does that.
            // Returning true then stops the base filter from committing and closing a second time.
            Q_EMIT closeEditor(edit, QAbstractItemDelegate::NoHint);
            m_table->editNextLine(from);
            return true;
        }
    }
    // Every field stays open: Tab goes to the next field, whichever cell the view takes for current.
    if (event->type() == QEvent::KeyPress && m_table->editing() == LineEditing::alwaysOpen) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both mean backwards.
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((key->key() == Qt::Key_Tab || back) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (auto *editor = qobject_cast<QWidget *>(object)) {
                // Committed before the focus moves. If tabFrom finds no field to go to, the event
                // falls through to the base filter.
                Q_EMIT commitData(editor);
                if (m_table->tabFrom(editor, !back))
                    return true;
            }
        }
    }
    // Every field stays open: Escape is the page's (it leaves, asking first), not a revert of the cell.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        m_table->editing() == LineEditing::alwaysOpen)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

bool LineDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Only a left release inside the cell counts, so dragging off a painted button cancels it.
    // Whether the button is enabled is left to press(), which checks it when the timer fires.
    if (event->type() == QEvent::MouseButtonRelease &&
        m_table->lineModel()->spec(index.column()).kind == CellKind::button &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        // Later: pressing may remove the row under the view's mouse handling.
        const QPersistentModelIndex at(index);
        const QPointer<LineTableModel> guard(m_table->lineModel());
        QTimer::singleShot(0, guard, [guard, at] {
            if (guard && at.isValid())
                guard->press(at.row(), at.column());
        });
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace tandivo::ui
