#pragma once

// Paints the rows of a list from their RowTexts (row_texts.h): nothing is
// worked out here. A list gives its look once (the row's height, its margins,
// whether rows are cards); everything a row shows comes from its texts.
//
//     ui::paintRows(m_list);                                   // a RecordListView
//     view->setItemDelegate(new ui::RowDelegate({.height = 64}, view)); // any item view
//
// A list with more at the row's end (a button) derives and paints it in paintEnd.

#include <QStyledItemDelegate>

namespace tandivo::ui {

class RecordListView;
struct RowTexts;

struct RowLook
{
    int height = 60;    // a third line adds detailHeight
    int margin = 16;    // from the row's ends to the start mark and to the figure
    int glyphSlot = 24; // the room of a bare glyph; 36 lines glyph rows up with badged ones
    int badgeSize = 36;
    bool tintedBadge = false; // the badge in the row's tone, faint, not the primary container
    bool card = false;        // each row a rounded card, framed in the primary colour when chosen

    static constexpr int detailHeight = 18;
};

class RowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RowDelegate(RowLook look = {}, QObject *parent = nullptr);

    const RowLook &look() const { return m_look; }
    // The part of a row at `row` that holds its content (the card inside it).
    QRect contentRect(const QRect &row) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    // Paints the end of the row (the figure over its caption, or the action
    // glyph) in `content` and returns where the texts before it must stop.
    virtual int paintEnd(QPainter *painter, const QRect &content, const RowTexts &texts) const;

private:
    void paintFrame(QPainter *painter, const QStyleOptionViewItem &option, const QRect &content) const;
    int paintStart(QPainter *painter, const QRect &content, const RowTexts &texts) const;
    void paintTexts(QPainter *painter, const QRect &content, int left, int right,
                    const RowTexts &texts) const;

    RowLook m_look;
};

// The list shows its rows painted by a RowDelegate of `look`: one column, no
// header, the look's height, the model's order, a tint under the pointer.
void paintRows(RecordListView *list, RowLook look = {});

} // namespace tandivo::ui
