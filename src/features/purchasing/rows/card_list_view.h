#pragma once

// A long list of cards that hold buttons: a list view over the caller's
// model that makes a card widget only for the rows in view (and a few
// around them) and lets go of the others as the list scrolls, so five
// hundred orders make a screenful of cards, not five hundred. A row's
// height is its card's once made, a guess from cards of the same size
// until then.
//
//     m_view = new CardListView(QStringLiteral("orderCards"), this);
//     m_view->setModel(m_model);
//     m_view->setCards([this](int row) { return card(m_model->at(row)); },
//                      [this](int row) { return int(m_model->at(row).lines.size()); });
//     m_model->setRecords(...);   // the view drops its cards before the reset

#include <QListView>

#include <functional>
#include <map>
#include <QPointer>

namespace tandivo::purchasing {

class CardListView : public QListView
{
    Q_OBJECT
public:
    explicit CardListView(const QString &objectName, QWidget *parent = nullptr);

    // `make` builds the card of a model row (the view takes it); `shape`
    // gives a number that cards of the same height share (their line count).
    void setCards(std::function<QWidget *(int row)> make, std::function<int(int row)> shape);
    void setModel(QAbstractItemModel *model) override;

    // The card of a row when it is made; null otherwise.
    QWidget *cardAt(int row) const;
    int cardsMade() const { return int(m_cards.size()); }
    int rowHeight(int row) const;

    // Makes the cards of the rows in view and lets go of the rest.
    void fillView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropCards();
    void fillSoon();

    std::function<QWidget *(int)> m_make;
    std::function<int(int)> m_shape;
    std::map<int, QPointer<QWidget>> m_cards;
    std::map<int, int> m_heights;      // measured, by row
    std::map<int, int> m_shapeHeights; // measured, by shape
    bool m_fillPending = false;
    class CardSpaceDelegate *m_space;
};

} // namespace tandivo::purchasing
