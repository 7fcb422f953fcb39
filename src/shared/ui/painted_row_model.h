#pragma once

// A list of records shown as painted rows (RowDelegate): the feature gives
// only how a record reads as RowTexts. The texts are worked out once when the
// records are set, or, for lists of tens of thousands, only for the rows
// painted. One column, the records' own order; a search looks in the title
// and the subtitle.
//
//     auto *model = new ui::PaintedRowModel<Payslip>([](const Payslip &p) { return rowOf(p); }, this);
//     model->setRecords(std::move(payslips));
//     ui::paintRows(list);                      // row_delegate.h
//     list->setModel(model);

#include "core/off_thread.h"
#include "shared/ui/record_model.h"
#include "shared/ui/row_texts.h"

#include <functional>
#include <utility>

namespace tandivo::ui {

enum class TextsMade { onSet, whenPainted };

template <typename R> class PaintedRowModel : public RecordTableModel
{
public:
    using Texts = std::function<RowTexts(const R &)>;

    explicit PaintedRowModel(Texts texts, QObject *parent = nullptr, TextsMade made = TextsMade::onSet)
        : RecordTableModel(parent), m_textsOf(std::move(texts)), m_made(made)
    {}
    ~PaintedRowModel() override
    {
        letGo(std::exchange(m_records, {}));
        letGo(std::exchange(m_texts, {}));
    }

    void setRecords(QList<R> records)
    {
        QList<RowTexts> texts;
        if (m_made == TextsMade::onSet) {
            texts.reserve(records.size());
            // Read only: a list shared with the caller is not copied for it.
            for (const R &r : std::as_const(records))
                texts.append(m_textsOf(r));
        }
        beginResetModel();
        QList<R> oldRecords = std::exchange(m_records, std::move(records));
        QList<RowTexts> oldTexts = std::exchange(m_texts, std::move(texts));
        endResetModel();
        letGo(std::move(oldRecords));
        letGo(std::move(oldTexts));
    }
    const QList<R> &records() const { return m_records; }
    const R &at(int row) const { return m_records.at(row); }
    RowTexts textsAt(int row) const
    {
        return m_made == TextsMade::onSet ? m_texts.at(row) : m_textsOf(m_records.at(row));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return rowData(role, [&] { return textsAt(index.row()); });
    }

    ColumnKind columnKind(int) const override { return ColumnKind::text; }
    bool rowMatches(int row, const QString &needle) const override
    {
        const RowTexts t = textsAt(row);
        return t.title.contains(needle, Qt::CaseInsensitive) ||
               t.subtitle.contains(needle, Qt::CaseInsensitive);
    }
    bool rowLess(int, int left, int right) const override { return left < right; }

protected:
    QString columnTitle(int) const override { return QString(); }

private:
    // Thousands of rows take longer to free than a frame lasts.
    template <typename T> static void letGo(QList<T> rows)
    {
        if (rows.size() >= 2000)
            releaseOffThread(std::move(rows));
    }

    Texts m_textsOf;
    TextsMade m_made;
    QList<R> m_records;
    QList<RowTexts> m_texts;
};

// Rows whose texts the caller made (off the interface thread, for thousands).
class RowTextsModel : public PaintedRowModel<RowTexts>
{
public:
    explicit RowTextsModel(QObject *parent = nullptr)
        : PaintedRowModel<RowTexts>([](const RowTexts &t) { return t; }, parent, TextsMade::whenPainted)
    {}
};

} // namespace tandivo::ui
