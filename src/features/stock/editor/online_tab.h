#pragma once

// The product editor's online tab ("Online store" or "Online menu"): whether
// the website and WhatsApp catalogue show the item, its picture (an address
// typed or pasted, with a preview), brand, one-line description and the
// shipping weight and size.
//
// Object names: "sellOnline", "uploadPicture", "removePicture", "image",
// "brand", "shortDescription", "weight", "length", "width", "height",
// "picturePreview".

#include "features/stock/editor/editor_tab.h"

class QPushButton;

namespace tandivo::catalog {
class ProductPictures;
}

namespace tandivo::stock {

class PicturePreview;

class OnlineTab : public EditorTab
{
    Q_OBJECT
public:
    OnlineTab(ProductDraft &draft, catalog::ProductPictures *pictures, QWidget *parent = nullptr);

    PicturePreview *preview() const { return m_preview; }

private:
    void refreshPicture();

    PicturePreview *m_preview;
    QPushButton *m_remove = nullptr;
    ui::FormField *m_image = nullptr;
};

} // namespace tandivo::stock
