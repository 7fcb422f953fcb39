#pragma once

// The graphical view of a report: one scrolling column, first the report's
// key figures and headline chart (report_hero_view.h), then each block in
// a card of its own (a summary as a box of lines, a table as a sortable table of
// at most 300 rows with its totals over all), or "No data for this report."
// when there is nothing to show.
//
// The blocks are the view's model: a card is made only when its block
// scrolls into view (and a block made when asked for, only then), and a report of many blocks (an invoice
// each) keeps only the cards near what is shown, refilling those scrolled away. Heights not yet measured are
// taken from a block of the same shape, so the scroll bar stays near the truth and the block at the top holds
// still as the cards below it are measured.
//
// Object names: the column "reportCards" (the viewport), the hero's
// "reportKpis" and "reportHeadline", each card "reportCard_<i>" with its
// table "reportTable_<i>" or summary "reportSummary_<i>" (i counts the
// blocks from 0), and "reportNoData". A table block's chart, when it gets
// one, stands above its table as "reportChart_<i>" (block_chart.h).
//
// In its text look it is the "Text (official) view": a white sheet at most
// 920 wide on a grey backdrop, the letterhead at its top, every block in
// full (a summary's box, a still table of every row: text_document.h) made
// as it scrolls into view in the same way, and the "Generated" line last.

#include "features/reports/rules/report_reading.h"
#include "features/reports/views/text_document.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QRectF>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

class QElapsedTimer;
class QLabel;

namespace tandivo::ui {
class BlockTable;
}

namespace tandivo::reports {

enum class ReportLook { graphical, text };

// Per block, the shape it is measured by and the height guessed for it
// before a block of that shape has been measured. A walk over every block:
// for a long report it is made off the interface thread, with the report.
struct BlockPlan
{
    std::vector<qint64> shapes;
    std::vector<int> guesses;
};
BlockPlan planBlocks(const ReadBlocks &blocks, ReportLook look);
// The plans of both looks, in one walk (each block made once).
std::pair<BlockPlan, BlockPlan> planBothLooks(const ReadBlocks &blocks);

class ReportView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // The widest the text look's sheet grows.
    static constexpr int sheetWidth = 920;

    explicit ReportView(const QString &objectName, QWidget *parent = nullptr,
                        ReportLook look = ReportLook::graphical);
    ~ReportView() override;

    // The graphical look: the key figures and headline chart, then the blocks.
    // `plan`: planBlocks of the report's blocks in this look, when made already.
    void showReport(ReadReport report, const BlockPlan *plan = nullptr);
    // The text look: the letterhead, the blocks, the "Generated" line.
    void showDocument(ReadReport report, DocumentHead head, const BlockPlan *plan = nullptr);
    // Lets the report shown go (a view out of sight).
    void clear();
    ReportLook look() const { return m_look; }
    // Whether cards of the part in view are still being made.
    bool isFilling() const { return m_more.isActive(); }
    int blockCount() const { return int(m_blocks.size()); }
    // The cards made now: those in view and a few near it.
    int cardCount() const { return int(m_cards.size()); }
    // The card of a block while it is made, else null.
    QWidget *cardOf(int index) const;
    // Scrolls so that the block's card stands at the top, and makes it.
    void scrollToBlock(int index);

Q_SIGNALS:
    // The cards of the part in view of the report shown last are in place.
    void filled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A card with the parts that a block of another index can take over:
    // its title and, when it holds a table (with no chart, a ring or columns
    // along time), the table and the chart.
    struct Card
    {
        QWidget *card = nullptr;
        QLabel *title = nullptr;
        ui::BlockTable *table = nullptr;
        ChartKind chart = ChartKind::none;
        QWidget *chartBox = nullptr;
    };

    void fill(ReadReport report, QWidget *head, QWidget *foot, const BlockPlan *plan);
    void place();
    void placeOnce(const QElapsedTimer &clock, int &made, bool &more, bool &changed);
    Card cardFor(int index);
    void letGo(Card card);
    int estimate(int index) const;
    void remeasureShape(qint64 shape, int height);
    void sumTops();
    int blockAt(qint64 y) const;
    qint64 blockTop(int index) const;
    qint64 contentHeight() const;
    // The text look's sheet, in viewport coordinates, cut a little beyond the view.
    QRectF sheetInView() const;
    void dropFarCards(int first, int last);

    ReportLook m_look;
    // The look's margins: above the head, below the foot, between blocks.
    int m_top;
    int m_bottom;
    int m_spacing;
    int m_left = 0;
    ReadBlocks m_blocks;
    QString m_currency;
    std::map<int, Card> m_cards;
    // Cards of blocks scrolled far away, ready for the next ones: making a
    // card costs far more than refilling one.
    QList<Card> m_spare;
    // Cards of a report no longer shown, freed one a turn.
    QList<QWidget *> m_dropping;
    QTimer m_drop;
    QWidget *m_head = nullptr;
    // The key figures' headline chart, put in the head on the turn after them.
    std::optional<HeadlineChart> m_headline;
    bool m_headlineNext = false;
    QLabel *m_none = nullptr;
    QWidget *m_foot = nullptr;
    int m_footHeight = 0;
    // Per block: its height (measured, or that of its shape), its shape, and
    // the sum of the heights above it.
    std::vector<int> m_heights;
    std::vector<qint64> m_shapes;
    std::vector<qint64> m_tops;
    QHash<qint64, int> m_shapeHeights;
    std::vector<bool> m_measured; // per block: measured at this width
    int m_headHeight = 0;
    // The block scrolled to, held at the top until its neighbours are measured.
    int m_pinned = -1;
    int m_width = -1;
    bool m_placing = false;
    // Where the sheet and the scroll stood at the last full repaint (text look).
    QRectF m_sheetPainted;
    int m_topPainted = -1;
    bool m_announce = false;
    QTimer m_more;
};

} // namespace tandivo::reports
