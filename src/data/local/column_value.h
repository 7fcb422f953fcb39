#pragma once

// One column's value in a row builder: absent (the column is not written, so
// its default applies on insert), present with a value, or present as NULL.

#include <QDateTime>
#include <QVariant>

#include <optional>
#include <utility>

namespace tandivo::db {

// A column value without its type, as the generic table code sees it.
// `value` is the natural form (QString, qint64, bool, QDateTime).
struct Cell
{
    enum class State { Absent, Null, Value };
    State state = State::Absent;
    QVariant value;
};

template <typename T> class ColumnValue
{
public:
    ColumnValue() = default;
    // Present with a value; implicit so that builders read naturally.
    ColumnValue(T value) : m_state(Cell::State::Value), m_value(std::move(value)) {}

    static ColumnValue absent() { return {}; }
    static ColumnValue null()
    {
        ColumnValue v;
        v.m_state = Cell::State::Null;
        return v;
    }
    // Present: the value when given, NULL otherwise.
    static ColumnValue ofOptional(const std::optional<T> &value)
    {
        return value ? ColumnValue(*value) : null();
    }

    bool present() const { return m_state != Cell::State::Absent; }
    bool isNull() const { return m_state == Cell::State::Null; }
    // The value; only meaningful when present and not NULL.
    const T &value() const { return *m_value; }

    Cell cell() const
    {
        if (m_state == Cell::State::Value)
            return {m_state, QVariant::fromValue(*m_value)};
        return {m_state, QVariant()};
    }

    bool operator==(const ColumnValue &) const = default;

private:
    Cell::State m_state = Cell::State::Absent;
    std::optional<T> m_value;
};

} // namespace tandivo::db
