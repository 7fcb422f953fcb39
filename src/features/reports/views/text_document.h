#pragma once

// The parts of the "Text (official) view" (report_view.h in its text look):
// the letterhead (logo, shop, details; the report's title and range at the
// right; a rule in the primary colour under it), one block (its title with
// an accent bar, then the summary's box or the still table of every row)
// and the "Generated" line. Texts from the settings and the service are
// plain text.
//
// Object names: "textLetterhead" with "textShop", "textDetails" (absent
// when there are no details), "textLogo" (absent without a readable logo),
// "textTitle" and "textRange"; each block "textBlock_<i>" with
// "textBlockTitle_<i>" and "textTable_<i>" or "textSummary_<i>";
// "textGenerated".

#include "features/reports/output/report_letterhead.h"
#include "features/reports/rules/report_reading.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace tandivo::reports {

struct DocumentHead
{
    Letterhead letterhead;
    QString rangeLabel;
    QDateTime generated;
};

QWidget *documentLetterhead(const DocumentHead &head, const QString &title, QWidget *parent);
QWidget *documentBlock(int index, const ReadBlock &block, QWidget *parent);
QWidget *documentFoot(const QDateTime &generated, QWidget *parent);

} // namespace tandivo::reports
