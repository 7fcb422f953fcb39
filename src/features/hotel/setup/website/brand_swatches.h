#pragma once

// The brand colour choice: eight round swatches (the chosen one ringed, with
// a check mark) and "Default". A colour counts as chosen only when its text
// is exactly the brand colour's; any other text chooses none.

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tandivo::hotel {

class SwatchButton : public QAbstractButton
{
    Q_OBJECT
public:
    SwatchButton(const QString &colour, const QString &objectName, QWidget *parent);
    const QString &colour() const { return m_colour; }
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_colour;
};

class BrandSwatches : public QWidget
{
    Q_OBJECT
public:
    explicit BrandSwatches(QWidget *parent = nullptr);
    void setChosen(const std::optional<QString> &colour);
    const QList<SwatchButton *> &swatches() const { return m_swatches; }

Q_SIGNALS:
    // A swatch's text, or none for "Default".
    void picked(const std::optional<QString> &colour);

private:
    QList<SwatchButton *> m_swatches;
    QPushButton *m_default;
};

} // namespace tandivo::hotel
