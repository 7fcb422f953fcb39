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

// Why the file took no write.
enum class WriteRefusal {
    diskFull,    // no room left on its disk
    notWritable, // the file, its journal or its folder cannot be written
};

// SQLite could not write what a statement changed (nothing of the statement,
// nor of its transaction, was kept): its disk is full, or the file cannot be
// written. The user is told in words of their own; the text stays in the log.
class WriteFailure : public DatabaseError
{
public:
    WriteFailure(WriteRefusal refusal, const QString &message) : DatabaseError(message), m_refusal(refusal) {}
    WriteRefusal refusal() const { return m_refusal; }

private:
    WriteRefusal m_refusal;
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
