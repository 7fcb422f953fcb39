#pragma once

// A room type's photo, 72 by 54 on a rounded grey box: the picture from its
// address scaled to cover the box, a broken-picture mark when it cannot be
// loaded, a pale photo mark without an address.

#include <QWidget>

namespace tandivo::catalog {
class ProductPictures;
}

namespace tandivo::hotel {

class PhotoThumb : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { none, loading, picture, cannotLoad };

    explicit PhotoThumb(catalog::ProductPictures *pictures, QWidget *parent = nullptr);
    void setAddress(const QString &address);
    Shows shows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    catalog::ProductPictures *m_pictures;
    QString m_address;
};

} // namespace tandivo::hotel
