#pragma once

// A photo from its address on a rounded grey box, scaled to cover the box: a
// broken-picture mark when it cannot be loaded, a pale photo mark without an
// address. A room type's is 72 by 54; the website's cover and gallery size
// theirs.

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
    PhotoThumb(catalog::ProductPictures *pictures, const QString &objectName, int radius,
               QWidget *parent = nullptr);
    void setAddress(const QString &address);
    const QString &address() const { return m_address; }
    Shows shows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    catalog::ProductPictures *m_pictures;
    QString m_address;
    int m_radius = 8;
    int m_markSize = 0; // 0: half the height, at most 40
};

} // namespace tandivo::hotel
