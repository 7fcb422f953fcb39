/*
 * Lays out the web shop fields of the draft: the sell switch, the picture, brand, short
 * description and shipping measures. The switch writes the draft in its own handler, while the
 * other inputs go through bindField(). For the picture, the address field is the one place of
 * change: Remove clears it, and its textChanged signal runs refreshPicture(), which reads the
 * address from the draft and hands it to the preview.
 */
#include "features/stock/editor/online_tab.h"

#include "features/stock/editor/picture_preview.h"

#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/settings_rows.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::stock {

// A null pictures is accepted: the preview then reports that it cannot load whatever non-empty
// address it is given.
OnlineTab::OnlineTab(ProductDraft &draft, catalog::ProductPictures *pictures, QWidget *parent)
    : EditorTab(draft, QStringLiteral("onlineTab"), parent), m_preview(new PicturePreview(pictures, this))
{
    QCheckBox *sell = ui::switchRow(tr("Sell this product online"), QStringLiteral("sellOnline"));
    // Set before the handler is connected, so showing the stored value does not emit changed().
    sell->setChecked(m_draft.sellOnline);
    connect(sell, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.sellOnline = on;
        Q_EMIT changed();
    });
    column()->addWidget(switchWithLine(
        sell, tr("Off keeps it out of your website and WhatsApp catalog — use for internal or test items.")));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column()->addWidget(line);
    column()->addWidget(ui::label(tr("Picture"), ui::TextRole::title));

    auto *side = new QWidget(this);
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(8);
    QPushButton *upload =
        ui::button(ui::ButtonRole::outlined, QStringLiteral("uploadPicture"), tr("Upload picture"), side, Glyph::fileUpload);
    upload->setEnabled(false);
    m_remove = ui::button(ui::ButtonRole::text, QStringLiteral("removePicture"), tr("Remove"), side, Glyph::close);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(upload);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    sideColumn->addLayout(buttons);
    sideColumn->addWidget(
        ui::wrappedLabel(tr("JPG or PNG, up to 5MB. Resized to 900px automatically."), ui::TextRole::helper, side));
    m_image = bindField(QStringLiteral("image"), tr("Image URL"), &ProductDraft::image,
                        tr("Filled in by the upload — or paste a link if the picture is already online."),
                        QStringLiteral("https://…"));
    // A hint for input methods such as on-screen keyboards, not a validator of the address.
    m_image->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    sideColumn->addWidget(m_image);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(0, 0, 0, 0);
    pictureRow->setSpacing(16);
    pictureRow->addWidget(m_preview, 0, Qt::AlignTop);
    pictureRow->addWidget(side, 1);
    column()->addLayout(pictureRow);
    // Clears the field, not the draft, so removing a picture takes the same path as deleting the
    // text by hand and field, draft and preview stay in step.
    connect(m_remove, &QPushButton::clicked, this, [this] { m_image->edit()->clear(); });
    // refreshPicture() reads m_draft.image, not the field, so the draft must already hold the new
    // text when it runs. Qt calls directly connected slots in the order they were connected, so
    // keep this after bindField().
    connect(m_image->edit(), &QLineEdit::textChanged, this, &OnlineTab::refreshPicture);

    column()->addWidget(sideBySide(
        {{bindField(QStringLiteral("brand"), tr("Brand"), &ProductDraft::brand, QString(), tr("e.g. Xprinter")), 1},
         {bindField(QStringLiteral("shortDescription"), tr("Short description"), &ProductDraft::shortDescription,
                    tr("One line, shown next to Add to Cart")),
          1}}));

    column()->addWidget(ui::label(tr("Shipping"), ui::TextRole::title));
    column()->addWidget(ui::wrappedLabel(
        tr("Leave blank if you don’t deliver — the store then falls back to a flat rate."), ui::TextRole::helper));
    column()->addWidget(
        sideBySide({{bindField(QStringLiteral("weight"), tr("Weight (kg)"), &ProductDraft::weight), 1},
                    {bindField(QStringLiteral("length"), tr("Length (cm)"), &ProductDraft::length), 1},
                    {bindField(QStringLiteral("width"), tr("Width (cm)"), &ProductDraft::width), 1},
                    {bindField(QStringLiteral("height"), tr("Height (cm)"), &ProductDraft::height), 1}}));
    column()->addWidget(
        ui::wrappedLabel(tr("The long description on the General tab is also sent to your website."), ui::TextRole::helper));
    column()->addStretch(1);
    // The address the draft came with was set before the connection above, so the preview and the
    // Remove button get their first state here.
    refreshPicture();
}

void OnlineTab::refreshPicture()
{
    m_preview->setAddress(m_draft.image);
    // Trimmed for the test alone: a field holding just spaces counts as no picture and hides
    // Remove, while the draft keeps the text as typed.
    m_remove->setVisible(!m_draft.image.trimmed().isEmpty());
}

} // namespace tandivo::stock
