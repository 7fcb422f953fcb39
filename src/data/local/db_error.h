#pragma once

// Errors of the local database. Every failure of a statement reaches its
// caller as one of these, thrown by the awaited operation.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tandivo::db {

// SQLite refused a statement, or the file could not be found or opened.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A row builder failed its check before any SQL ran. `problems` holds one
// entry per failing column: its field name, ": " and the reason.
class IntegrityError : public DatabaseError
{
public:
    explicit IntegrityError(const QString &table, QStringList problems)
        : DatabaseError(
              QStringLiteral("Invalid row for %1: %2").arg(table, problems.join(QStringLiteral("; ")))),
          m_problems(std::move(problems))
    {}
    const QStringList &problems() const { return m_problems; }

private:
    QStringList m_problems;
};

} // namespace tandivo::db
