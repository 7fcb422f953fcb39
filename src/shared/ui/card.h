#pragma once

// A tonal panel that holds its widgets one under the other.
//
//     auto *card = new ui::Card(this);
//     card->add(ui::label(tr("This till"), ui::TextRole::title));
//     card->add(ui::wrappedLabel(tr("These settings stay on this computer.")));

#include <QFrame>

class QVBoxLayout;

namespace tandivo::ui {

class Card : public QFrame
{
    Q_OBJECT
public:
    explicit Card(QWidget *parent = nullptr, const QString &objectName = QStringLiteral("card"));
    void add(QWidget *widget);
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column;
};

} // namespace tandivo::ui
