#include "features/data_import/import_result_view.h"

#include "shared/form_parts.h"
#include "shared/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::data_import {

namespace {

const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kOrange(0xEF, 0x6C, 0x00);
constexpr int kErrorsMaxHeight = 220;

QFrame *box(const QString &objectName, const QString &style, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { %2 border-radius: 8px; }").arg(objectName, style));
    return frame;
}

QWidget *errorList(const QList<ImportRowError> &errors, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("errorsList"));
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(kErrorsMaxHeight);
    auto *lines = new QWidget(scroll);
    auto *column = new QVBoxLayout(lines);
    column->setSpacing(2);
    for (const ImportRowError &e : errors)
        column->addWidget(
            wrappedLabel(QStringLiteral("errorLine"),
                         ImportResultView::tr("Row ") + e.row + QStringLiteral(": ") + e.message,
                         QStringLiteral("font-size: 12px;"), lines));
    column->addStretch(1);
    scroll->setWidget(lines);
    return scroll;
}

} // namespace

ImportResultView::ImportResultView(const ImportSummary &s, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("importResult"));
    auto *c = new QVBoxLayout(this);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);

    auto *head = new QHBoxLayout;
    const bool clean = s.errors.isEmpty();
    QLabel *icon =
        icons::label(clean ? Glyph::checkCircle : Glyph::warningAmber, 28, clean ? kGreen : kOrange, this);
    icon->setObjectName(clean ? QStringLiteral("successIcon") : QStringLiteral("warningIcon"));
    head->addWidget(icon);
    head->addWidget(wrappedLabel(QStringLiteral("headline"), s.headline(),
                                 QStringLiteral("font-weight: bold; font-size: 16px;"), this),
                    1);
    c->addLayout(head);

    if (const std::optional<QString> also = s.alsoCreated())
        c->addWidget(wrappedLabel(QStringLiteral("alsoCreated"), *also, QString(), this));

    if (!s.ignoredColumns.isEmpty()) {
        QFrame *ignored = box(QStringLiteral("ignoredColumns"), QStringLiteral("background: #FFF3E0;"), this);
        auto *lines = new QVBoxLayout(ignored);
        lines->addWidget(plainLabel(QStringLiteral("ignoredTitle"), tr("These columns were not used:"),
                                    QStringLiteral("font-weight: bold;"), ignored));
        lines->addWidget(wrappedLabel(QStringLiteral("ignoredNames"),
                                      s.ignoredColumns.join(QStringLiteral(", ")), QString(), ignored));
        lines->addWidget(wrappedLabel(
            QStringLiteral("ignoredHint"),
            tr("If any of them held a price, cost or quantity, rename the column and import again."),
            QStringLiteral("font-size: 12px;"), ignored));
        c->addWidget(ignored);
    }

    if (const std::optional<QString> missing = s.missingPrices())
        c->addWidget(wrappedLabel(QStringLiteral("missingPrices"), *missing, QString(), this));
    if (s.hasBatch)
        c->addWidget(wrappedLabel(QStringLiteral("undoNote"),
                                  tr("This upload can be undone as a whole from the import screen."),
                                  QStringLiteral("color: #757575;"), this));
    if (s.noBranch)
        c->addWidget(wrappedLabel(QStringLiteral("branchNote"),
                                  tr("No branch exists yet, so opening quantities were skipped."),
                                  QStringLiteral("color: %1;").arg(kOrange.name()), this));
    if (!s.errors.isEmpty()) {
        c->addWidget(plainLabel(QStringLiteral("errorsTitle"),
                                QString::number(s.errors.size()) + tr(" row(s) had issues:"),
                                QStringLiteral("font-weight: bold; color: #D32F2F;"), this));
        c->addWidget(errorList(s.errors, this));
    }
}

} // namespace tandivo::data_import
