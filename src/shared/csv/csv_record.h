#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tandivo {

// One data row of a CSV file read under its header: column name to text, in
// the order the columns first appear. Setting a name again replaces its value
// and keeps its place.
class CsvRecord
{
public:
    using Entry = std::pair<QString, QString>;

    void insert(const QString &name, const QString &value)
    {
        for (Entry &e : m_entries) {
            if (e.first == name) {
                e.second = value;
                return;
            }
        }
        m_entries.append({name, value});
    }

    // The empty text when the record has no such column.
    QString value(QStringView name) const
    {
        const Entry *e = find(name);
        return e ? e->second : QString();
    }
    bool contains(QStringView name) const { return find(name) != nullptr; }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out.append(e.first);
        return out;
    }

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    friend bool operator==(const CsvRecord &a, const CsvRecord &b) { return a.m_entries == b.m_entries; }

private:
    const Entry *find(QStringView name) const
    {
        for (const Entry &e : m_entries) {
            if (e.first == name)
                return &e;
        }
        return nullptr;
    }

    QList<Entry> m_entries;
};

} // namespace tandivo
