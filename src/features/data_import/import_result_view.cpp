/*
 * Lays out an import report from top to bottom: icon and headline, then the notes that apply, then
 * the refused rows in a scrolling list. Everything is built once in the constructor, and parts
 * with nothing to say are left out instead of being hidden. The wording that depends on the
 * report's figures comes from the summary functions, which give no text when their note does not
 * apply.
 */
#include "features/data_import/import_result_view.h"

#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::data_import {

namespace {

// Caps the list so that a file with hundreds of refused rows scrolls instead of stretching the
// dialog.
constexpr int kErrorsMaxHeight = 220;

QWidget *errorList(const QList<ImportRowError> &errors, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("errorsList"));
    // Lets the inner widget follow the width of the scroll area, which the wrapped lines need to
    // break at the right place.
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(kErrorsMaxHeight);
    auto *lines = new QWidget(scroll);
    auto *column = new QVBoxLayout(lines);
    column->setSpacing(2);
    // The two-argument arg() fills both places in one pass, so a message that itself contains "%1"
    // is shown as it is. tr() is qualified because a free function has none of its own.
    for (const ImportRowError &e : errors)
        column->addWidget(ui::wrappedLabel(ImportResultView::tr("Row %1: %2").arg(e.row, e.message),
                                           ui::TextRole::caption, lines, QStringLiteral("errorLine")));
    // Takes up the spare height, so that a few lines stay together at the top.
    column->addStretch(1);
    scroll->setWidget(lines);
    return scroll;
}

// Returns the label it was given, so it can be wrapped around a label call inside addWidget().
QLabel *bold(QLabel *label)
{
    ui::setEmphasis(label, true);
    return label;
}

} // namespace

// The report is read during construction only and no reference to it is kept, so the caller may
// drop it afterwards.
ImportResultView::ImportResultView(const ImportReport &s, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("importResult"));
    auto *c = new QVBoxLayout(this);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);

    auto *head = new QHBoxLayout;
    // Refused rows alone decide the icon: a report with ignored columns but no errors still gets
    // the success icon, with the warning box below it.
    const bool clean = s.errors.isEmpty();
    QLabel *icon = icons::label(clean ? Glyph::checkCircle : Glyph::warningAmber, 28,
                                ui::color(clean ? ui::ColorRole::success : ui::ColorRole::warning), this);
    icon->setObjectName(clean ? QStringLiteral("successIcon") : QStringLiteral("warningIcon"));
    head->addWidget(icon);
    head->addWidget(
        ui::wrappedLabel(importHeadline(s), ui::TextRole::title, this, QStringLiteral("headline")), 1);
    c->addLayout(head);

    if (const std::optional<QString> also = alsoCreatedText(s))
        c->addWidget(ui::wrappedLabel(*also, ui::TextRole::body, this, QStringLiteral("alsoCreated")));

    if (!s.ignoredColumns.isEmpty()) {
        auto *ignored = new QFrame(this);
        ignored->setObjectName(QStringLiteral("ignoredColumns"));
        ui::setTone(ignored, ui::Tone::warning);
        auto *lines = new QVBoxLayout(ignored);
        lines->addWidget(bold(ui::label(tr("These columns were not used:"), ui::TextRole::body, ignored,
                                        QStringLiteral("ignoredTitle"))));
        lines->addWidget(ui::wrappedLabel(s.ignoredColumns.join(QStringLiteral(", ")), ui::TextRole::body,
                                          ignored, QStringLiteral("ignoredNames")));
        lines->addWidget(ui::wrappedLabel(
            tr("If any of them held a price, cost or quantity, rename the column and import again."),
            ui::TextRole::caption, ignored, QStringLiteral("ignoredHint")));
        c->addWidget(ignored);
    }

    if (const std::optional<QString> missing = missingPricesText(s))
        c->addWidget(ui::wrappedLabel(*missing, ui::TextRole::body, this, QStringLiteral("missingPrices")));
    if (s.hasBatch)
        c->addWidget(ui::wrappedLabel(tr("This upload can be undone as a whole from the import screen."),
                                      ui::TextRole::subtitle, this, QStringLiteral("undoNote")));
    if (s.noBranch)
        c->addWidget(ui::wrappedLabel(tr("No branch exists yet, so opening quantities were skipped."),
                                      ui::TextRole::warning, this, QStringLiteral("branchNote")));
    if (!s.errors.isEmpty()) {
        c->addWidget(bold(ui::label(tr("%1 row(s) had issues:").arg(s.errors.size()), ui::TextRole::error,
                                    this, QStringLiteral("errorsTitle"))));
        c->addWidget(errorList(s.errors, this));
    }
}

} // namespace tandivo::data_import
