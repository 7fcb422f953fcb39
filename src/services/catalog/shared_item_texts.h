#pragma once

// Stock items arrive with their product's id and name and their branch's id,
// each a text of its own: a shop's 200,000 items held 600,000 small texts
// that repeat what the catalogue holds already. Here equal texts are made to
// share one copy: the product's, and one per branch.

#include "data/models/product.h"
#include "data/models/stock_item.h"
#include "services/catalog/stock_levels.h"

#include <QHash>
#include <QList>

#include <functional>

namespace tandivo::catalog {

// Changes the items in place (a list shared with another holder is copied
// first): call it on a list just read. `productOf` may return null.
void shareItemTexts(QList<StockItem> &items, const std::function<const Product *(const QString &id)> &productOf);
// The same for one item: its product's texts (`product` may be null) and
// the branch id an earlier item had (`branchIds`, kept across the items).
void shareItemTexts(StockItem &item, const Product *product, QHash<QString, QString> &branchIds);

// An item read afresh (the stock screen's) takes each text of the item of
// the same id the catalogue holds where they are equal: the two lists of a
// shop's items then hold one copy of each text. Done as each item is read,
// its own copies are freed before the next item is made.
void shareHeldItemTexts(StockItem &item, const StockLevels &held);

} // namespace tandivo::catalog
