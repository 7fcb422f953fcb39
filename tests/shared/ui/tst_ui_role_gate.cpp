// The role gate: who each rule admits, the "Not permitted" panel with the
// rule's reason for anyone else, and a screen that cannot open refused even
// to those the rule admits.
#include "shared/ui/role_gate.h"

#include "signed_in_rig.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

// Drives ui::admitRole through a table of sessions and rules. whoIsAdmitted_data() supplies the
// rows, and whoIsAdmitted() builds a signed-in session for each, asks the gate to judge it against
// an empty page stack, and compares the answer with the row. A refusal must also leave its panel
// in that stack, as the page being shown, with both the heading and the rule's own reason on it.
class TestRoleGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whoIsAdmitted_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("openable");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("owner: the owner") << "CASHIER" << true << "owner" << true << true;
        QTest::newRow("owner: an admin who owns nothing") << "ADMIN" << false << "owner" << true << false;
        QTest::newRow("admin: an admin") << "ADMIN" << false << "admin" << true << true;
        QTest::newRow("admin: a manager") << "MANAGER" << false << "admin" << true << false;
        QTest::newRow("admin: exact case only") << "admin" << false << "admin" << true << false;
        QTest::newRow("managers: a manager") << "MANAGER" << false << "managers" << true << true;
        QTest::newRow("managers: an admin") << "ADMIN" << false << "managers" << true << true;
        QTest::newRow("managers: a cashier, even owning") << "CASHIER" << true << "managers" << true << false;
        // This role passes the rule, so the refusal comes from openable alone; the panel must
        // still carry the rule's reason.
        QTest::newRow("admitted, but nothing to open") << "ADMIN" << true << "admin" << false << false;
    }
    void whoIsAdmitted()
    {
        QFETCH(QString, role);
        QFETCH(bool, owner);
        QFETCH(QString, rule);
        QFETCH(bool, openable);
        QFETCH(bool, admitted);
        SignedInRig rig(role);
        // The owner flag is kept apart from the role and goes into the prefs before restore()
        // runs, so that the restored session can take it up.
        rig.prefs.setValue(QStringLiteral("isOwner"), owner);
        wait(rig.session.restore());
        const QString reason = QStringLiteral("Only %1 may see this.").arg(rule);
        // A rule name other than "owner" or "admin" falls through to managerOrAbove, so a new rule
        // in the table needs its own branch here.
        const ui::RoleRule r = rule == u"owner"   ? ui::RoleRule::owner(reason)
                               : rule == u"admin" ? ui::RoleRule::admin(reason)
                                                  : ui::RoleRule::managerOrAbove(reason);
        QStackedWidget pages;
        QCOMPARE(ui::admitRole(rig.scope, &pages, r, openable), admitted);
        QWidget *panel = pages.findChild<QWidget *>(QStringLiteral("notPermitted"));
        // Ties the panel to the answer both ways: it is there on refusal and absent on admission,
        // where the test then ends.
        QCOMPARE(panel != nullptr, !admitted);
        if (!panel)
            return;
        QCOMPARE(pages.currentWidget(), panel);
        QStringList texts;
        for (QLabel *l : panel->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                texts << l->text();
        QVERIFY2(texts.contains(QStringLiteral("Not permitted")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(reason), qPrintable(texts.join(u'|')));
    }
};

QTEST_MAIN(TestRoleGate)
#include "tst_ui_role_gate.moc"
