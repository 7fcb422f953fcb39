#pragma once

// A screen rig with a user of a given role signed in on the in-process
// stand-in. It lets what its screens started end before it goes: hung
// answers are released and the client's requests finish. Also the shown rows
// of a table, as the screen tests compare them.

#include "screen_rig.h"
#include "task_wait.h"

#include "shared/snack_bar.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace tandivo::test {

struct SignedInRig : ScreenRig
{
    explicit SignedInRig(const QString &role = QStringLiteral("MANAGER"))
    {
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
        prefs.setValue(QStringLiteral("role"), role);
        wait(session.restore());
    }
    ~SignedInRig()
    {
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    // The text of the snack bar shown last ("" when none).
    QString snack() const
    {
        SnackBar *s = SnackBar::current(&navigator);
        return s ? s->text() : QString();
    }
};

// The shown rows of a table, one line each: the cells joined by " | ".
inline QStringList tableRows(const QTableView *table)
{
    QStringList rows;
    const QAbstractItemModel *m = table->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

} // namespace tandivo::test
