#pragma once

// The stock screen on the in-process stand-in: the catalogue rig's products
// (Milo, a tee shirt in S and M, onions) with their stock at two shops and
// a warehouse, and the helpers the screen tests drive it with.

#include "stock_rig.h"

#include "features/stock/stock_screen.h"

#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace tandivo::test {

inline const char *kStockItems = R"([
  {"id":"s1","branchId":"b-acc","productId":"p1","quantity":4,"product":{"name":"Milo 400g"}},
  {"id":"s2","branchId":"b-ksi","productId":"p1","quantity":2.5,"product":{"name":"Milo 400g"}},
  {"id":"s3","branchId":"b-acc","productId":"p2","variantId":"v1","quantity":0,"product":{"name":"Tee shirt"},"variant":{"size":"S"}},
  {"id":"s4","branchId":"b-wh","productId":"p3","quantity":-1,"product":{"name":"Onions"}},
  {"id":"s5","branchId":"b-gone","productId":"p9","quantity":7,"product":{"name":"Old stock"}}
])";

inline const char *kBranches = R"([
  {"id":"b-acc","name":"Accra Main","code":"ACC","isWarehouse":false,"address":"12 Ring Road"},
  {"id":"b-ksi","name":"kumasi","code":"KSI","isWarehouse":false},
  {"id":"b-wh","name":"Tema Warehouse","code":"WH1","isWarehouse":true,"address":""}
])";

struct StockScreenRig : StockRig
{
    StockScreenRig()
    {
        server.reply("GET", "/stock/items", Reply::json(kStockItems));
        server.reply("GET", "/branches", Reply::json(kBranches));
    }

    stock::StockScreen *openLoaded()
    {
        navigator.push(new QWidget);
        auto *screen = open<stock::StockScreen>();
        [screen] { QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 8000); }();
        return screen;
    }

    // The open dialog of that name in the screen's window; null when none.
    template <typename D = QDialog> D *dialog(const char *name) const
    {
        for (D *d : navigator.window()->findChildren<D *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }

    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Picks the first product matching `text` as a user would: typed, then Enter.
    static void pickProduct(QWidget *dialog, const QString &text)
    {
        auto *picker = dialog->findChild<SearchPickerField *>(QStringLiteral("stockProduct"));
        QVERIFY(picker);
        // The field lists matches only while it has the focus: its window must be the active one.
        QApplication::setActiveWindow(dialog->window());
        QVERIFY(QTest::qWaitForWindowActive(dialog->window()));
        typeInto(picker->lineEdit(), text);
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    }
};

} // namespace tandivo::test
