#pragma once

// The reports screen's fixed catalogue: 28 entries under seven headings, in
// the order the list shows them. Most are reports drawn in the screen; the AI
// assistant is a panel of it; two open pages of their own.
//
//     const ReportEntry &shown = currentEntry(reportId);   // the AI assistant for an unknown id
//     for (const QString &group : catalogueGroups()) ...

#include "shared/icons.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tandivo::reports {

// A page an entry opens instead of a report.
enum class OwnPage { none, dailySummary, activityLog };

struct ReportEntry
{
    QString id;
    QString group;
    QString title; // in the list and the app bar
    Glyph glyph;
    OwnPage page = OwnPage::none;
};

// The report the screen shows when opened without one.
QString firstReportId();

const QList<ReportEntry> &reportCatalogue();
// The groups in the order they first occur.
QStringList catalogueGroups();
// The entry of `id`; when none has it, the first entry without a page of its
// own (the AI assistant).
const ReportEntry &currentEntry(const QString &id);
// The entry of `id`, or nullptr.
const ReportEntry *findEntry(const QString &id);

} // namespace tandivo::reports
