/*
 * Turns a list of records into a one-column table model that answers from texts prepared in
 * advance. setRecords runs the callback over the records and swaps records and texts in together;
 * after that data, the filter and the sort read the prepared texts alone. Both lists share their
 * row numbers, so entry i of one belongs to entry i of the other.
 */
#pragma once

// A list of records shown as painted rows: each record's RowTexts are worked
// out once when the records are set, so painting and scrolling never work
// them out again, whatever the size of the list.
//
//     auto *model = new PaintedRowModel<Payslip>([this](const Payslip &p) { return rowOf(p); }, this);
//     model->setRecords(std::move(payslips));
//     list->setModel(model);
//     list->table()->setItemDelegate(new PayrollRowDelegate(list->table()));

#include "features/payroll/parts/row_texts.h"

#include "shared/ui/record_model.h"

#include <functional>

namespace tandivo::payroll {

template <typename R> class PaintedRowModel : public ui::RecordTableModel
{
public:
    using Texts = std::function<RowTexts(const R &)>;

    explicit PaintedRowModel(Texts texts, QObject *parent = nullptr)
        : ui::RecordTableModel(parent), m_textsOf(std::move(texts))
    {}

    void setRecords(QList<R> records)
    {
        // The texts are finished before the reset begins, so a callback that throws leaves the old
        // rows in place and no reset half open. What the callback reads besides the record, such
        // as a currency, must be up to date by now; a later change shows only after another
        // setRecords.
        QList<RowTexts> texts;
        texts.reserve(records.size());
        for (const R &r : records)
            texts.append(m_textsOf(r));
        beginResetModel();
        m_records = std::move(records);
        m_texts = std::move(texts);
        endResetModel();
    }
    const QList<R> &records() const { return m_records; }
    const R &at(int row) const { return m_records.at(row); }
    const RowTexts &textsAt(int row) const { return m_texts.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Rows have no children, so a valid parent counts 0 here and in columnCount.
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // Past this check the row lies within m_texts, which at() needs.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const RowTexts &t = m_texts.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return t.title;
        case badgeRole:
            return t.badge;
        case glyphRole:
            return t.glyph ? QVariant(int(*t.glyph)) : QVariant();
        case glyphToneRole:
            return int(t.glyphTone);
        case tagRole:
            return t.tag;
        case subtitleRole:
            return t.subtitle;
        case figureRole:
            return t.figure;
        case captionRole:
            return t.caption;
        case captionToneRole:
            return t.captionTone ? QVariant(int(*t.captionTone)) : QVariant();
        default:
            return {};
        }
    }

    ui::ColumnKind columnKind(int) const override { return ui::ColumnKind::text; }
    bool rowMatches(int row, const QString &needle) const override
    {
        // Only the title is searched; an empty needle matches each row.
        return m_texts.at(row).title.contains(needle, Qt::CaseInsensitive);
    }
    bool rowLess(int, int left, int right) const override
    {
        // Titles that differ only in case compare equal, so neither "anna" nor "Anna" is less than
        // the other.
        return QString::compare(m_texts.at(left).title, m_texts.at(right).title, Qt::CaseInsensitive) < 0;
    }

protected:
    QString columnTitle(int) const override { return QString(); }

private:
    Texts m_textsOf;
    QList<R> m_records;
    QList<RowTexts> m_texts;
};

} // namespace tandivo::payroll
