/*
 * Builds the widgets of a report's text look: the letterhead, a box for each block and the closing
 * line with the time of making. Each of the three public functions makes a new widget under the
 * parent it is given and keeps no state, so they can be called in any order and a block can be
 * made again whenever it is needed. The parent owns the result; without one, the caller does.
 */
#include "features/reports/views/text_document.h"

#include "features/reports/views/report_tables.h"
#include "features/reports/views/summary_box.h"

#include "shared/ui/block_document.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

constexpr QSize kLogoBox(120, 46);
constexpr int kRuleHeight = 3;
constexpr int kBlockGap = 20;
constexpr int kTitleGap = 8;

// Gives null when there are no logo bytes or they do not decode as an image, so the caller must
// check before adding it to a layout.
QLabel *logoLabel(const std::optional<QString> &logoData, QWidget *parent)
{
    const std::optional<QByteArray> bytes = logoBytes(logoData);
    QPixmap image;
    if (!bytes || !image.loadFromData(*bytes) || image.isNull())
        return nullptr;
    auto *logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("textLogo"));
    // Fits the image within the box without distorting it, so one side may stay short: 240 by 46
    // becomes 120 by 23. A smaller image is enlarged.
    logo->setPixmap(image.scaled(kLogoBox, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return logo;
}

// A bar of the primary colour: the rule under the letterhead, a block title's mark.
class AccentBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The colour is looked up at each paint rather than stored, so a repaint picks up the theme's
    // current one.
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), ui::color(ui::ColorRole::primary));
    }
};

// A width or height of 0 leaves that side to the layout: (0, 3) makes a rule as wide as its
// column, (3, 0) a mark as tall as its row.
QWidget *bar(QWidget *parent, int width, int height)
{
    auto *line = new AccentBar(parent);
    if (width > 0)
        line->setFixedWidth(width);
    if (height > 0)
        line->setFixedHeight(height);
    return line;
}

} // namespace

QWidget *documentLetterhead(const DocumentHead &head, const QString &title, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("textLetterhead"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // Without a logo nothing is added, so the shop's name moves to the left edge instead of
    // standing beside an empty space.
    if (QLabel *logo = logoLabel(head.letterhead.logoData, box))
        row->addWidget(logo, 0, Qt::AlignTop);
    auto *shop = new QVBoxLayout;
    shop->setSpacing(2);
    QLabel *name =
        ui::wrappedLabel(head.letterhead.shopName, ui::TextRole::headline, box, QStringLiteral("textShop"));
    ui::setTextColour(name, ui::ColorRole::primary);
    ui::setEmphasis(name, true);
    shop->addWidget(name);
    // Skipped when empty, since a blank label would still take up height under the name.
    if (!head.letterhead.details.isEmpty())
        shop->addWidget(ui::wrappedLabel(head.letterhead.details.join(QStringLiteral("  \u2022  ")),
                                         ui::TextRole::helper, box, QStringLiteral("textDetails")));
    row->addLayout(shop, 1);
    auto *report = new QVBoxLayout;
    report->setSpacing(2);
    QLabel *heading = ui::wrappedLabel(title, ui::TextRole::title, box, QStringLiteral("textTitle"));
    heading->setAlignment(Qt::AlignRight | Qt::AlignTop);
    report->addWidget(heading);
    QLabel *range = ui::wrappedLabel(head.rangeLabel, ui::TextRole::helper, box, QStringLiteral("textRange"));
    range->setAlignment(Qt::AlignRight | Qt::AlignTop);
    report->addWidget(range);
    // The same stretch as the shop's column, so the two share the width beside the logo and long
    // names or titles wrap within their own part.
    row->addLayout(report, 1);
    column->addLayout(row);
    column->addWidget(bar(box, 0, kRuleHeight));
    return box;
}

// The index goes only into the object names, which keeps the widgets of different blocks apart;
// the content comes from the block alone.
QWidget *documentBlock(int index, const ReadBlock &block, QWidget *parent)
{
    const QString n = QString::number(index);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("textBlock_") + n);
    auto *column = new QVBoxLayout(box);
    // The gap to what stands above is part of the box itself, so it is included in the box's
    // height.
    column->setContentsMargins(0, kBlockGap, 0, 0);
    column->setSpacing(kTitleGap);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // With its height left free, the mark grows with the title when that wraps onto more lines.
    titleRow->addWidget(bar(box, 3, 0));
    QLabel *title =
        ui::wrappedLabel(block.title, ui::TextRole::title, box, QStringLiteral("textBlockTitle_") + n);
    ui::setTextColour(title, ui::ColorRole::primary);
    ui::setEmphasis(title, true);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    // The headers decide the form: a block with them is shown from its table, one without from its
    // summary lines, and the other member is not read.
    if (block.hasHeaders)
        column->addWidget(stillReportTable(QStringLiteral("textTable_") + n, block.table, box));
    else
        column->addWidget(new SummaryBox(QStringLiteral("textSummary_") + n, block.summary, box));
    return box;
}

// The time is turned into local time before it is formatted: 23:30 UTC reads 01:30 of the next day
// where clocks are two hours ahead.
QWidget *documentFoot(const QDateTime &generated, QWidget *parent)
{
    QLabel *foot = ui::label(QObject::tr("Generated ") +
                                 generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                             ui::TextRole::caption, parent, QStringLiteral("textGenerated"));
    ui::setTextColour(foot, ui::ColorRole::faintText);
    foot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return foot;
}

} // namespace tandivo::reports
