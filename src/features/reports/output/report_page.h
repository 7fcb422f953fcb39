#pragma once

// A report as a self-contained A4 page for the browser to print, and as the
// plain text sent by WhatsApp or e-mail. Pure functions of the report's
// blocks, the letterhead, the range label and the moment; every text from
// the settings or the service is escaped on the page, and the logo reaches
// it only as a strict image data address (anything else: no image).
//
//     const QString html = reportPage(report, {letterheadOf(settings), inputs.rangeLabel, clock.now()});
//     const QString text = reportText(report, head.letterhead.shopName, inputs.rangeLabel);
//
// A long report's page is written in pieces (writeReportPage): a block at a
// time, each piece handed on once it is about a megabyte, so that neither
// the page nor the report's blocks are held whole.

#include "features/reports/blocks/report_block.h"
#include "features/reports/output/report_letterhead.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>

namespace tandivo::reports {

struct PageHead
{
    Letterhead letterhead;
    QString rangeLabel;
    // Written "yyyy-MM-dd HH:mm" in local time at the foot.
    QDateTime generated;
};

QString reportPage(const Report &report, const PageHead &head);
// The same page in pieces of UTF-8, in order; the last one holds the page's
// end ("</body></html>") whole. Any thread.
void writeReportPage(const Report &report, const PageHead &head,
                     const std::function<void(QByteArrayView piece)> &piece);

// Line by line: the shop and the title, the range, then per block an empty
// line, "*title*", its rows' cells joined by "  —  " and its totals that are
// not empty; a last empty line. Headers are not written.
QString reportText(const Report &report, const QString &shopName, const QString &rangeLabel);

// The e-mail's subject: the shop, " — " and the title.
QString reportSubject(const QString &shopName, const QString &title);

} // namespace tandivo::reports
