#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <vector>

namespace tandivo {

class CsvTable;

// Walks a row or a table by position, giving what its operator[] gives.
template <typename Owner, typename Value> class CsvIndexIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    CsvIndexIterator() = default;
    CsvIndexIterator(const Owner *owner, qsizetype index) : m_owner(owner), m_index(index) {}

    Value operator*() const { return (*m_owner)[m_index]; }
    CsvIndexIterator &operator++()
    {
        ++m_index;
        return *this;
    }
    CsvIndexIterator operator++(int)
    {
        CsvIndexIterator was = *this;
        ++m_index;
        return was;
    }
    friend bool operator==(const CsvIndexIterator &a, const CsvIndexIterator &b)
    {
        return a.m_index == b.m_index;
    }

private:
    const Owner *m_owner = nullptr;
    qsizetype m_index = 0;
};

// One row of a CsvTable: a view that is valid while the table lives.
class CsvRow
{
public:
    using const_iterator = CsvIndexIterator<CsvRow, QStringView>;

    qsizetype size() const { return m_size; }
    QStringView operator[](qsizetype col) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    QStringList toStringList() const;

private:
    friend class CsvTable;
    CsvRow(const CsvTable *table, qsizetype firstField, qsizetype size)
        : m_table(table), m_first(firstField), m_size(size)
    {}
    const CsvTable *m_table;
    qsizetype m_first;
    qsizetype m_size;
};

// The rows that parseCsv reads: every field's text back to back in one
// buffer, with the end of each field and the end of each row. A million
// fields cost three allocations instead of a million strings.
class CsvTable
{
public:
    using const_iterator = CsvIndexIterator<CsvTable, CsvRow>;

    qsizetype rowCount() const { return qsizetype(m_rowEnds.size()); }
    bool isEmpty() const { return m_rowEnds.empty(); }
    // At least one: a blank line gives no row.
    qsizetype columnCount(qsizetype row) const { return m_rowEnds[row] - firstField(row); }
    QStringView cell(qsizetype row, qsizetype col) const { return field(firstField(row) + col); }

    CsvRow row(qsizetype r) const { return CsvRow(this, firstField(r), columnCount(r)); }
    CsvRow operator[](qsizetype r) const { return row(r); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rowCount()}; }

    // Owned copies, for callers that keep the texts beyond the table.
    QList<QStringList> toLists() const;

    // Same rows with the same texts. The buffer holds nothing but the fields,
    // so comparing the three parts compares the contents.
    friend bool operator==(const CsvTable &a, const CsvTable &b)
    {
        return a.m_rowEnds == b.m_rowEnds && a.m_fieldEnds == b.m_fieldEnds && a.m_text == b.m_text;
    }

private:
    friend class CsvRow;
    friend CsvTable parseCsv(const QString &text);

    qsizetype firstField(qsizetype row) const { return row == 0 ? 0 : m_rowEnds[row - 1]; }
    QStringView field(qsizetype f) const
    {
        const qsizetype start = f == 0 ? 0 : m_fieldEnds[f - 1];
        return QStringView(m_text).sliced(start, m_fieldEnds[f] - start);
    }

    QString m_text;                     // the fields' text, one after the other
    std::vector<qsizetype> m_fieldEnds; // offset in m_text past each field
    std::vector<qsizetype> m_rowEnds;   // index in m_fieldEnds past each row's last field
};

inline QStringView CsvRow::operator[](qsizetype col) const
{
    return m_table->field(m_first + col);
}

} // namespace tandivo
