#include "shared/ui/stat_card.h"

#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::ui {

StatCard::StatCard(const QString &objectName, const QString &caption, QWidget *parent,
                   std::optional<Glyph> glyph)
    : QFrame(parent),
      m_label(wrappedLabel(caption, TextRole::helper, this, objectName + QStringLiteral("Label"))),
      m_figure(label(QString(), TextRole::figure, this, objectName + QStringLiteral("Figure")))
{
    setObjectName(objectName);
    setSurfaceRole(this, SurfaceRole::card);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    if (glyph)
        row->addWidget(icons::label(*glyph, 28, color(ColorRole::primary), this), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(m_label);
    column->addWidget(m_figure);
    row->addLayout(column, 1);
}

void StatCard::setFigure(const QString &figure)
{
    m_figure->setText(figure);
}

QString StatCard::figure() const
{
    return m_figure->text();
}

void StatCard::setCaption(const QString &text)
{
    m_label->setText(text);
}

void StatCard::setTone(std::optional<Tone> tone)
{
    m_tone = tone;
    m_figure->setProperty("figureTone", tone ? roleName(*tone) : QString());
    repolish(m_figure);
}

} // namespace tandivo::ui
