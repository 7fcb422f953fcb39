/*
 * Shows the report catalogue as a scrolling column of painted headings and rows, built once in the
 * constructor. A click on a row only emits picked with the report's id; the highlight moves when
 * the owner calls setCurrent. The rows hold their own current and hover state and repaint when it
 * changes, while setInDrawer sets the background behind them all.
 */
#include "features/reports/catalogue/catalogue_list.h"

#include "features/reports/catalogue/report_catalogue.h"

#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tandivo::reports {

namespace {

constexpr int kRowHeight = 36;
constexpr int kGlyphSize = 20;

// A group's heading: small, bold, spaced capitals in the primary colour.
class CatalogueHeading : public QWidget
{
public:
    CatalogueHeading(const QString &group, QWidget *parent) : QWidget(parent), m_text(group.toUpper())
    {
        // The name uses the group as given, not in capitals. The catalogue's groups are translated
        // texts, so this name varies with the language.
        setObjectName(QStringLiteral("reportGroup_") + group);
        setAccessibleName(m_text);
        // The list scrolls: rows keep their height rather than share the view's.
        setFixedHeight(34);
    }
    const QString &text() const { return m_text; }
    QSize sizeHint() const override { return {120, 34}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = ui::font(ui::TextRole::caption, ui::Emphasis::strong);
        f.setPixelSize(11);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        p.setFont(f);
        p.setPen(ui::color(ui::ColorRole::primary));
        // Of the 34 pixels of height, 12 above and 4 below are left free, so the text sits at the
        // bottom of an 18 pixel band, close to the rows it heads.
        p.drawText(rect().adjusted(16, 12, -8, -4), Qt::AlignLeft | Qt::AlignBottom, m_text);
    }

private:
    QString m_text;
};

} // namespace

CatalogueRow::CatalogueRow(const ReportEntry &entry, QWidget *parent)
    : QAbstractButton(parent), m_id(entry.id), m_glyph(int(entry.glyph))
{
    setObjectName(QStringLiteral("reportEntry_") + entry.id);
    setText(entry.title);
    setToolTip(entry.title);
    setAccessibleName(entry.title);
    // Focus comes by the Tab key and not by a click, so the focus background in paintEvent does
    // not linger on a row picked with the mouse.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kRowHeight);
}

void CatalogueRow::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    update();
}

QSize CatalogueRow::sizeHint() const
{
    return {200, kRowHeight};
}

void CatalogueRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void CatalogueRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void CatalogueRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(8, 2, -8, -2);
    // Current takes precedence: a current row keeps its tint while hovered or focused, and the
    // other colour is for rows that are not current.
    if (m_current || m_hovered || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color(m_current ? ui::ColorRole::accentTint : ui::ColorRole::surfacePressed));
        p.drawRoundedRect(box, 8, 8);
    }
    const QColor tone = ui::color(m_current ? ui::ColorRole::primary : ui::ColorRole::mutedText);
    icons::paint(&p, QRectF(box.left() + 8, box.top(), kGlyphSize, box.height()), Glyph(m_glyph), kGlyphSize,
                 tone);
    p.setFont(ui::font(ui::TextRole::body, m_current ? ui::Emphasis::strong : ui::Emphasis::plain));
    p.setPen(ui::color(m_current ? ui::ColorRole::primary : ui::ColorRole::onSurface));
    // In a row 200 wide the box is 184, and the glyph with its margins takes 40 on the left and 8
    // stay free on the right, leaving 136 for the title. A longer title is cut with an ellipsis;
    // the tooltip has it in full.
    const QRectF textBox = box.adjusted(8 + kGlyphSize + 12, 0, -8, 0);
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
}

CatalogueList::CatalogueList(QWidget *parent) : QScrollArea(parent), m_body(new QWidget(this))
{
    setObjectName(QStringLiteral("reportCatalogue"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    // The whole catalogue is scanned for each group, so entries gather under their heading even if
    // they are not adjacent in the catalogue.
    for (const QString &group : catalogueGroups()) {
        column->addWidget(new CatalogueHeading(group, m_body));
        for (const ReportEntry &entry : reportCatalogue()) {
            if (entry.group != group)
                continue;
            auto *row = new CatalogueRow(entry, m_body);
            // The id is captured by value, so the handler does not depend on the loop's reference.
            connect(row, &QAbstractButton::clicked, this, [this, id = entry.id] { Q_EMIT picked(id); });
            column->addWidget(row);
            m_rows.append(row);
        }
    }
    // The stretch takes up spare height, keeping the rows together at the top of a tall view.
    column->addStretch(1);
    setWidget(m_body);
    // This must follow setWidget, which switches on the body's background fill. It also applies
    // the first palette, which the member's default value alone would not do.
    setInDrawer(false);
}

void CatalogueList::setCurrent(const QString &id)
{
    // Every row is told, so the previous one is cleared in the same pass; rows whose state is
    // unchanged return early without a repaint.
    for (CatalogueRow *row : std::as_const(m_rows))
        row->setCurrent(row->reportId() == id);
}

void CatalogueList::setInDrawer(bool inDrawer)
{
    m_inDrawer = inDrawer;
    // Beside the window edge the list stands on a light panel of its own.
    m_body->setAutoFillBackground(!inDrawer);
    // Body and viewport are switched together, or one would still paint its background over the
    // drawer's panel.
    viewport()->setAutoFillBackground(!inDrawer);
    QPalette palette = m_body->palette();
    palette.setColor(QPalette::Window,
                     ui::color(inDrawer ? ui::ColorRole::surface : ui::ColorRole::surfaceVariant));
    m_body->setPalette(palette);
    viewport()->setPalette(palette);
}

CatalogueRow *CatalogueList::row(const QString &id) const
{
    for (CatalogueRow *r : m_rows)
        if (r->reportId() == id)
            return r;
    return nullptr;
}

QStringList CatalogueList::headings() const
{
    QStringList out;
    // CatalogueHeading has no Q_OBJECT macro, so qobject_cast would not work here. Children are
    // listed in the order they were created, which matches the order shown, and the layout and
    // rows among them fail the cast.
    for (const QObject *child : m_body->children())
        if (const auto *h = dynamic_cast<const CatalogueHeading *>(child))
            out.append(h->text());
    return out;
}

} // namespace tandivo::reports
