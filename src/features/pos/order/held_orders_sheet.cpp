/*
 * Asks which held order to recall or discard and returns the answer from a coroutine.
 * showHeldOrders() shares an optional HeldChoice with the sheet and awaits the answer. The sheet
 * hands the row texts and their delegate to showRows(), and choose() fills the optional before
 * accepting. An empty optional means that nothing has been chosen, which both choose() and the
 * final return rely on.
 */
#include "features/pos/order/held_orders_sheet.h"

#include "features/pos/sheets/awaited_answer.h"
#include "features/pos/sheets/row_button_view.h"
#include "features/pos/figures/till_text.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QLocale>
#include <QPainter>
#include <QStringListModel>

namespace tandivo::pos {

namespace {

constexpr int subtitleRole = Qt::UserRole + 1;

// A held order's row: pause icon, title over subtitle, delete button.
class HeldRowDelegate : public SheetRowDelegate
{
public:
    explicit HeldRowDelegate(QObject *parent) : SheetRowDelegate(60, parent) {}

protected:
    // Places the icon at the left and the button at the right, and gives the titles the space
    // between. With the row at 0 and the button starting at 260, the titles start at 51 and are
    // 201 wide.
    void paintRow(QPainter *p, const QRect &row, const QModelIndex &index) const override
    {
        const QRect glyph(row.left() + 8, row.top(), 32, row.height());
        icons::paint(p, glyph, Glyph::pause, 24, ui::color(ui::ColorRole::primary));

        const QRect button = RowButtonView::buttonRect(row);
        icons::paint(p, button, Glyph::deleteOutline, 20, ui::color(ui::ColorRole::error));

        const int left = glyph.right() + 12;
        paintTitles(p, row, left, button.left() - 8 - left, index.data().toString(),
                    index.data(subtitleRole).toString());
    }
};

// Titles as the display text, subtitles under their own role.
class HeldRowsModel : public QStringListModel
{
public:
    HeldRowsModel(QStringList titles, QStringList subtitles, QObject *parent)
        : QStringListModel(std::move(titles), parent), m_subtitles(std::move(subtitles))
    {}
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The size check sends a row that has no subtitle to the base class, which returns no data
        // for this role.
        if (role == subtitleRole && index.isValid() && index.row() < m_subtitles.size())
            return m_subtitles.at(index.row());
        return QStringListModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Rows of a QStringListModel are editable by default, and a held order's title must not be
        // typed over.
        return QStringListModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    QStringList m_subtitles;
};

} // namespace

QString heldOrderTitle(const HeldOrder &order, bool taxInclusive)
{
    return order.ref + QStringLiteral("   ") + tillMoney(order.total(taxInclusive));
}

QString heldOrderSubtitle(const HeldOrder &order)
{
    const QString who = order.customer ? order.customer->name : QObject::tr("Walk-in");
    // The item figure is the number of cart lines, whatever their quantities.
    return QObject::tr("%1 · %2 item(s) · %3")
        .arg(who)
        .arg(order.lines.size())
        .arg(QLocale::system().toString(order.at.time(), QLocale::ShortFormat));
}

HeldOrdersSheet::HeldOrdersSheet(QWidget *context, const QList<HeldOrder> &held, bool taxInclusive,
                                 std::shared_ptr<std::optional<HeldChoice>> choice)
    : ChoiceSheet(context), m_choice(std::move(choice))
{
    setObjectName(QStringLiteral("heldOrdersSheet"));
    // Returns with m_refs and the shared optional both empty, so the answer is the default one.
    if (held.isEmpty()) {
        showNone(tr("No held orders"), QStringLiteral("noHeldOrders"));
        return;
    }
    QStringList titles;
    QStringList subtitles;
    // The last order in the list becomes row 0. Titles, subtitles and m_refs grow together, so one
    // row number fits all three; sorting or filtering just one of them would recall or discard the
    // wrong order.
    for (auto it = held.crbegin(); it != held.crend(); ++it) {
        m_refs.push_back(it->ref);
        titles.push_back(heldOrderTitle(*it, taxInclusive));
        subtitles.push_back(heldOrderSubtitle(*it));
    }
    RowButtonView *rows =
        showRows(tr("Held orders"), QStringLiteral("heldTitle"), QStringLiteral("heldOrderRows"),
                 new HeldRowsModel(titles, subtitles, nullptr), new HeldRowDelegate(nullptr));
    connect(rows, &RowButtonView::rowChosen, this,
            [this](int row) { choose(HeldChoice::Kind::recall, row); });
    connect(rows, &RowButtonView::buttonClicked, this,
            [this](int row) { choose(HeldChoice::Kind::discard, row); });
}

void HeldOrdersSheet::choose(HeldChoice::Kind kind, int row)
{
    // Rejects rows outside m_refs, and any choice after the first, so a second click during
    // closing changes nothing.
    if (row < 0 || row >= m_refs.size() || m_choice->has_value())
        return;
    *m_choice = HeldChoice{kind, m_refs.at(row)};
    accept();
}

QCoro::Task<HeldChoice> showHeldOrders(QWidget *context, QList<HeldOrder> held, bool taxInclusive)
{
    auto choice = std::make_shared<std::optional<HeldChoice>>();
    QCoro::Task<std::optional<HeldChoice>> asked =
        awaitAnswer(new HeldOrdersSheet(context, held, taxInclusive, choice), choice);
    const std::optional<HeldChoice> chosen = co_await std::move(asked);
    // Leaving without a choice gives a default HeldChoice, so callers need not handle an empty
    // optional.
    co_return chosen.value_or(HeldChoice{});
}

} // namespace tandivo::pos
