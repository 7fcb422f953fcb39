#pragma once

// One pressable row of the purchasing lists: a leading mark (a glyph or a
// letter in a circle), a title with an optional badge, a subtitle, and one
// or two texts at the right. Space and Enter press it as a click does.
//
//     auto *row = new ListRow(QStringLiteral("supplierRow"), this);
//     row->setLetter(u'K');  row->setTitle(s.name);  row->setSubtitle(...);
//     connect(row, &QAbstractButton::clicked, this, [this, s] { edit(s); });

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QAbstractButton>

class QLabel;

namespace tandivo::purchasing {

class ListRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ListRow(const QString &objectName, QWidget *parent = nullptr);

    void setGlyph(Glyph glyph, ui::ColorRole colour);
    void setLetter(const QString &letter);
    void setTitle(const QString &title);
    void setBadge(const QString &badge, ui::ColorRole colour);
    void setSubtitle(const QString &subtitle);
    void setTrailing(const QString &top, ui::TextRole topRole, const QString &bottom = QString(),
                     ui::TextRole bottomRole = ui::TextRole::caption);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *trailingTop() const { return m_top; }
    QLabel *trailingBottom() const { return m_bottom; }
    QLabel *badgeLabel() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_mark;
    QLabel *m_title;
    QLabel *m_badge;
    QLabel *m_subtitle;
    QLabel *m_top;
    QLabel *m_bottom;
};

} // namespace tandivo::purchasing
