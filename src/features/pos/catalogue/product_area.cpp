/*
 * Lays out the search box, chips, tier banner and tile grid, and joins them by signals. A typed
 * text or a chosen chip ends in refilter, which hands the model the current category and query
 * together. A new catalogue goes to the model first; the chips follow when the model reports the
 * change. A chosen tile comes back from the grid as a row, which the model turns into its product.
 */
#include "features/pos/catalogue/product_area.h"

#include "features/pos/catalogue/product_filter.h"
#include "features/pos/catalogue/product_grid.h"
#include "features/pos/catalogue/product_tile_delegate.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "services/catalog/product_pictures.h"
#include "shared/icons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/notice.h"
#include "shared/ui/theme.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

constexpr int chipRowHeight = 52;

} // namespace

// The delegate starts without a parent and gets one in the grid's constructor, which takes
// ownership of it. The grid is built from m_delegate, so that member must stay declared before
// m_grid.
ProductArea::ProductArea(catalog::ProductPictures &pictures, QWidget *parent)
    : QWidget(parent), m_search(new QLineEdit(this)), m_chipRow(new QScrollArea(this)),
      m_banner(new ui::Notice(ui::Tone::info, QStringLiteral("tierBanner"), this)),
      m_model(new ProductTileModel(this)), m_delegate(new ProductTileDelegate(pictures)),
      m_grid(new ProductGrid(m_delegate, this)), m_category(ProductFilter::allCategories)
{
    setObjectName(QStringLiteral("productArea"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->setPlaceholderText(tr("Search name, SKU or scan barcode"));
    m_search->addAction(icons::icon(Glyph::search, 20, ui::color(ui::ColorRole::onSurfaceVariant)),
                        QLineEdit::LeadingPosition);
    QAction *clear =
        m_search->addAction(icons::icon(Glyph::close, 18, ui::color(ui::ColorRole::onSurfaceVariant)),
                            QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setToolTip(tr("Clear"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, &ProductArea::clearSearch);
    // Typing and clearing both arrive here. The tiles are filtered before queryChanged goes out,
    // so a listener finds the model already given the new query.
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString &text) {
        clear->setVisible(!text.isEmpty());
        refilter();
        Q_EMIT queryChanged(text);
    });
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(ProductGrid::gap, 0, ProductGrid::gap, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_chipRow->setObjectName(QStringLiteral("categoryRow"));
    m_chipRow->setFixedHeight(chipRowHeight);
    m_chipRow->setFrameShape(QFrame::NoFrame);
    m_chipRow->setWidgetResizable(true);
    m_chipRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(m_chipRow);

    m_banner->setGlyph(Glyph::localOffer);
    m_banner->hide();
    auto *bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(ProductGrid::gap, 0, ProductGrid::gap, 0);
    bannerRow->addWidget(m_banner);
    column->addLayout(bannerRow);

    m_grid->setModel(m_model);
    // Chips are rebuilt only when the category list differs, so a catalogue with the same
    // categories keeps the row as it is, with its scroll position.
    connect(m_model, &ProductTileModel::catalogueChanged, this, [this] {
        const QStringList &categories = m_model->filter().categories();
        if (categories != m_chipValues)
            rebuildChips(categories);
    });
    column->addWidget(m_grid, 1);
    connect(m_grid, &ProductGrid::tileChosen, this,
            [this](int row) { Q_EMIT productChosen(m_model->productAt(row)); });
    // A picture that arrives late repaints the tiles in sight. The empty overload picks the
    // update() without arguments, so whatever the signal carries is dropped.
    connect(&pictures, &catalog::ProductPictures::pictureReady, m_grid->viewport(),
            qOverload<>(&QWidget::update));

    setFocusProxy(m_search);
    // Gives the row its "All" chip before a catalogue is there. This also runs the first refilter,
    // so it needs the model and the search box in place.
    rebuildChips({ProductFilter::allCategories});
}

QString ProductArea::query() const
{
    return m_search->text();
}

void ProductArea::clearSearch()
{
    // Clearing a filled box emits textChanged, which refilters and reports the empty query; a box
    // already empty emits nothing.
    m_search->clear();
    m_search->setFocus(Qt::OtherFocusReason);
}

void ProductArea::setCatalogue(std::function<catalog::ProductList()> source)
{
    m_model->setCatalogue(std::move(source));
}

void ProductArea::setTileSize(TileSize size)
{
    m_delegate->setFontScale(size.fontScale);
    m_grid->setExtent(size.extent);
    // The grid does nothing when the extent is unchanged, so a new font scale alone would not show
    // without this repaint.
    m_grid->viewport()->update();
}

void ProductArea::setTier(std::optional<QString> tierId, std::optional<QString> tierName)
{
    // The banner needs both the id and the name. With an id alone it stays hidden, and the model
    // still gets the id, with false as its second argument. The flag is worked out here because
    // the id is moved away below.
    const bool named = tierId && tierName;
    if (named)
        m_banner->setText(tr("Showing %1 prices for this customer").arg(*tierName));
    m_banner->setVisible(named);
    m_model->setPriceTier(std::move(tierId), named);
}

void ProductArea::rebuildChips(const QStringList &categories)
{
    m_chipValues = categories;
    auto *chips = new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("categoryChips"));
    for (const QString &c : categories)
        chips->addChip(c, c);
    chips->setContentsMargins(ProductGrid::gap, 0, ProductGrid::gap, 0);
    // The chosen category stays chosen while it still has a chip.
    if (!categories.contains(m_category))
        m_category = ProductFilter::allCategories;
    // Selected before the signal is connected, so setting up the chips cannot call chooseCategory;
    // the single refilter at the end does the work.
    chips->setSelected({m_category});
    connect(chips, &ui::FilterChips::changed, this, [this](const QStringList &on) {
        // With no chip left on, the choice falls back to "All".
        chooseCategory(on.isEmpty() ? ProductFilter::allCategories : on.first());
    });
    // takeWidget passes ownership of the old chips to the caller, so they are deleted here. On the
    // first call it gives null, which delete accepts.
    delete m_chipRow->takeWidget();
    m_chips = chips;
    m_chipRow->setWidget(chips);
    // Needed even when the chips look the same, since the chosen category may just have fallen
    // back to "All".
    refilter();
}

void ProductArea::chooseCategory(const QString &category)
{
    m_category = category;
    refilter();
}

void ProductArea::refilter()
{
    m_model->setFilter(m_category, m_search->text());
}

} // namespace tandivo::pos
