#pragma once

// A row of joined buttons of which one is chosen, shown without a check mark:
// a choice among a few values, a view switch, a tab strip (tab_pages.h). It
// scrolls sideways when it is wider than its room. Keyboard: Tab and the
// arrow keys move between the segments, Enter or Space chooses one.
//
//     m_fires = new ui::SegmentedControl(QStringLiteral("drawerFires"), this);
//     m_fires->addSegment(QStringLiteral("cash"), tr("On cash"));
//     m_fires->addSegment(QStringLiteral("manual"), tr("Only manually"), Glyph::pause);
//     connect(m_fires, &ui::SegmentedControl::chosen, this, [this](const QString &v) { save(v); });
//     m_fires->setValue(profile.drawerFires);   // emits nothing; an unknown value chooses none
//
// Each segment is named after the control and its value: "drawerFires_cash".

#include "shared/icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace tandivo::ui {

class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QString &objectName, QWidget *parent = nullptr);

    QPushButton *addSegment(const QString &value, const QString &label,
                            std::optional<Glyph> glyph = std::nullopt);
    QPushButton *segment(const QString &value) const;
    // Shows or hides a segment; a hidden chosen one stays chosen until another is.
    void setSegmentShown(const QString &value, bool shown);
    // The values of the segments, in order (hidden ones too).
    QStringList values() const { return m_values; }

    // The chosen value; empty when none is.
    QString value() const;
    // Chooses the segment of `value`; none when no segment has it. Emits nothing.
    void setValue(const QString &value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user chose a segment (also the chosen one again).
    void chosen(const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void markEnds();
    void moveFocus(QPushButton *from, int step);

    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QButtonGroup *m_group;
    QStringList m_values;
    QList<QPushButton *> m_segments;
};

// Two or more steps of one task, one shown at a time ("Receive goods" /
// "Received"): a segmented control whose values are the steps' numbers.
//
//     auto *stage = new ui::StageToggle(QStringLiteral("goodsIn"), {tr("Receive goods"), tr("Received")});
//     connect(stage, &ui::StageToggle::stageChosen, this, [this](int s) { m_pages->setCurrentIndex(s); });
//     stage->setStage(1);   // emits nothing
class StageToggle : public SegmentedControl
{
    Q_OBJECT
public:
    StageToggle(const QString &objectName, const QStringList &stages, QWidget *parent = nullptr);

    int stage() const;
    void setStage(int stage);

Q_SIGNALS:
    void stageChosen(int stage);
};

} // namespace tandivo::ui
