#pragma once

// The square preview of a product's picture on the online tab: the picture
// at the address, scaled to cover the square; the can't-load text when it
// cannot be fetched or decoded; an image symbol for no address. Fetched as
// the till's tiles are (web addresses only, no session token, size caps).
//
// Object name: "picturePreview"; state() tells what it shows.

#include <QWidget>

class QTimer;

namespace tandivo::catalog {
class ProductPictures;
}

namespace tandivo::stock {

class PicturePreview : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { symbol, loading, picture, cannotLoad };

    explicit PicturePreview(catalog::ProductPictures *pictures, QWidget *parent = nullptr);

    // An empty address shows at once; another once the typing has paused,
    // so that an address typed key by key is not fetched at every key.
    void setAddress(const QString &address);
    Shows shows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    catalog::ProductPictures *m_pictures;
    QString m_address;
    QString m_typed;
    QTimer *m_pause;
};

} // namespace tandivo::stock
