/*
 * Holds the logo as text and derives the preview from it. Each change of m_logo goes through
 * redraw, which puts the placeholder up at once and, if the text decodes to bytes, starts decode
 * to replace it later. The scaling runs on another thread and the result is put into the label
 * back in the coroutine. m_decodes numbers the redraws so that a late result can be told from the
 * current one.
 */
#include "features/settings/business/logo_row.h"

#include "features/settings/business/business_edits.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "shared/empty_state.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/rows.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::settings {

namespace {

constexpr int kInset = 4;
constexpr int kCorner = 8;

// The picture fitted inside the preview with rounded corners, drawn at
// twice the size for sharp screens. A null image when the bytes are none.
QImage fittedPicture(const QByteArray &bytes)
{
    // This runs off the interface thread, so it works on QImage; QPixmap belongs to the interface
    // thread.
    QImage image;
    if (!image.loadFromData(bytes))
        return {};
    // 2 * (96 - 2 * 4) = 176 pixels; a picture of 400 by 200 becomes 176 by 88.
    const int side = 2 * (LogoRow::previewSize - 2 * kInset);
    const QImage fitted = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage rounded(fitted.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The radius is doubled like the picture: 16 pixels here are 8 on the screen.
    clip.addRoundedRect(QRectF(rounded.rect()), 2 * kCorner, 2 * kCorner);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, fitted);
    painter.end();
    // With a ratio of 2, the 176 pixels take up 88 in the layout, which leaves the inset of 4 on
    // each side.
    rounded.setDevicePixelRatio(2);
    return rounded;
}

} // namespace

LogoRow::LogoRow(QWidget *parent) : QWidget(parent), m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("logoRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_preview->setObjectName(QStringLiteral("logoPreview"));
    m_preview->setFixedSize(previewSize, previewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    ui::setSurfaceRole(m_preview, ui::SurfaceRole::card);
    row->addWidget(m_preview, 0, Qt::AlignTop);

    auto *side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(ui::label(tr("Logo"), ui::TextRole::rowTitle, this));
    side->addWidget(ui::label(tr("Shown on A4 invoices/quotations."), ui::TextRole::helper, this));
    QPushButton *upload = ui::button(ui::ButtonRole::outlined, QStringLiteral("logoUpload"), tr("Upload"),
                                     this, Glyph::fileUpload);
    connect(upload, &QPushButton::clicked, this,
            [this] { showErrorSnackBar(this, tr("Logo upload is available on the web app.")); });
    m_remove = ui::button(ui::ButtonRole::text, QStringLiteral("logoRemove"), tr("Remove"), this,
                          Glyph::deleteOutline);
    // The logo is dropped before the signal, so a listener that calls logo() already finds none.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_logo.reset();
        redraw();
        Q_EMIT changed();
    });
    side->addWidget(ui::buttonRow({upload, m_remove}));
    side->addStretch(1);
    row->addLayout(side, 1);
    // Must come after m_remove is created, since redraw sets its visibility.
    redraw();
}

void LogoRow::setLogo(std::optional<QString> logo)
{
    m_logo = std::move(logo);
    redraw();
}

void LogoRow::redraw()
{
    const std::optional<QByteArray> bytes = logoBytes(m_logo);
    m_remove->setVisible(bytes.has_value());
    // Counted up even when there is no logo, so that a decode still running cannot bring a removed
    // picture back: it holds ticket 3, say, while m_decodes is now 4.
    const int ticket = ++m_decodes;
    showPlaceholder();
    if (bytes)
        startDetached(decode(*bytes, ticket));
}

void LogoRow::showPlaceholder()
{
    m_showsPicture = false;
    m_preview->setPixmap(
        icons::icon(Glyph::image, 40, ui::color(ui::ColorRole::faintText)).pixmap(QSize(40, 40)));
    Q_EMIT previewChanged();
}

QCoro::Task<> LogoRow::decode(QByteArray bytes, int ticket)
{
    // The row may be deleted during the wait, so no member is touched afterwards until self is
    // checked; that is why self comes first in the condition below.
    QPointer<LogoRow> self(this);
    QCoro::Task<QImage> fitting = runOffThread([bytes = std::move(bytes)] { return fittedPicture(bytes); });
    const QImage picture = co_await std::move(fitting);
    // A newer logo, or the row gone, wins over this one.
    if (!self || ticket != m_decodes || picture.isNull())
        co_return;
    m_preview->setPixmap(QPixmap::fromImage(picture));
    m_showsPicture = true;
    Q_EMIT previewChanged();
}

} // namespace tandivo::settings
