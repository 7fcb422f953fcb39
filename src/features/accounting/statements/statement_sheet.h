#pragma once

// The page-like sheet the statements are drawn on: a white card, at most
// 820 pixels wide, centred on the page, its heading (the shop's name, the
// title, the range and the accent rule) over what it holds.
//
//     // A statement as tall as its lines: the page scrolls.
//     QWidget *sheet = scrollingSheet(sheetHeading(shop, title, range), {lines}, this);
//     // A long table that scrolls itself, with a line under it.
//     QWidget *sheet = tableSheet(sheetHeading(shop, title, range), table, closing, this);
//
// Both are named "statementSheet"; the card "statementCard", the heading "sheetHeading".

#include "features/accounting/statements/sheet_lines.h"

#include <QList>

class QWidget;

namespace tandivo::accounting {

QWidget *scrollingSheet(const QList<SheetLine> &heading, const QList<QWidget *> &parts, QWidget *parent);
QWidget *tableSheet(const QList<SheetLine> &heading, QWidget *table, QWidget *foot, QWidget *parent);

} // namespace tandivo::accounting
