#pragma once

// A photo of the booking website from its address, scaled to cover its box
// on a rounded grey ground: a pale photo mark without an address, a
// broken-photo mark when it cannot be loaded. The cover photo's box and the
// gallery's thumbnails.

#include <QAbstractButton>
#include <QWidget>

namespace tandivo::catalog {
class ProductPictures;
}

namespace tandivo::hotel {

class SitePhoto : public QWidget
{
    Q_OBJECT
public:
    enum class Shows { none, loading, picture, cannotLoad };

    SitePhoto(catalog::ProductPictures *pictures, const QString &objectName, QWidget *parent = nullptr);
    void setAddress(const QString &address);
    const QString &address() const { return m_address; }
    Shows shows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    catalog::ProductPictures *m_pictures;
    QString m_address;
};

// The small dark round button with a cross in a thumbnail's corner.
class RemoveDot : public QAbstractButton
{
    Q_OBJECT
public:
    RemoveDot(const QString &objectName, const QString &accessibleName, QWidget *parent);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tandivo::hotel
