#include "shared/date_range_sheet.h"

#include "shared/day_picker.h"
#include "shared/form_parts.h"
#include "shared/icons.h"

#include "platform/finished_or_gone.h"

#include "core/async.h"
#include "core/clock.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tandivo {

namespace {

constexpr int kChipsPerLine = 4;

QFrame *line(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// A caption over a button that shows a day and opens the day picker.
QPushButton *dayBox(QBoxLayout *row, const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(plainLabel(objectName + QStringLiteral("Caption"), caption,
                                 QStringLiteral("font-size: 12px; color: #49454F;"), parent));
    auto *box = new QPushButton(parent);
    box->setObjectName(objectName);
    box->setIcon(icons::icon(Glyph::calendarToday, 18));
    box->setMinimumHeight(40);
    column->addWidget(box);
    row->addLayout(column, 1);
    return box;
}

} // namespace

DateRangeSheet::DateRangeSheet(QWidget *context, DateRangeRequest request)
    : BottomSheet(context), m_request(std::move(request))
{
    setObjectName(QStringLiteral("dateRangeSheet"));
    const QDateTime current = now();
    const QDate today = current.toLocalTime().date();
    m_from = m_request.initial ? m_request.initial->start : startOfDay(QDate(today.year(), today.month(), 1));
    m_to = m_request.initial ? m_request.initial->end : current;

    QVBoxLayout *c = contentLayout();
    c->setSpacing(10);
    c->addWidget(dragHandle(this));
    const QString title = m_request.title.isEmpty() ? tr("Which dates?") : m_request.title;
    c->addWidget(plainLabel(QStringLiteral("title"), title,
                            QStringLiteral("font-weight: bold; font-size: 16px;"), this));

    // The labels stand still; each tap works its range out from the moment
    // of the tap, so a sheet left open across midnight offers the new day.
    auto *chips = new QGridLayout;
    chips->setSpacing(6);
    const QList<DatePreset> presets = datePresets(current);
    for (int i = 0; i < presets.size(); ++i) {
        auto *chip = new QPushButton(presets[i].label, this);
        chip->setObjectName(QStringLiteral("preset"));
        chip->setProperty("presetIndex", i);
        chip->setStyleSheet(QStringLiteral("padding: 4px 10px; border-radius: 8px; font-size: 12px;"));
        connect(chip, &QPushButton::clicked, this, [this, i] { choosePreset(i); });
        chips->addWidget(chip, i / kChipsPerLine, i % kChipsPerLine);
    }
    c->addLayout(chips);

    auto *divider = new QHBoxLayout;
    divider->addWidget(line(this), 1);
    divider->addWidget(plainLabel(QStringLiteral("orPick"), tr("or pick the days"),
                                  QStringLiteral("color: #757575; font-size: 12px;"), this));
    divider->addWidget(line(this), 1);
    c->addLayout(divider);

    auto *days = new QHBoxLayout;
    m_fromBox = dayBox(days, QStringLiteral("fromBox"), tr("From"), this);
    days->addWidget(plainLabel(QStringLiteral("toWord"), tr("to"), QString(), this), 0, Qt::AlignBottom);
    m_toBox = dayBox(days, QStringLiteral("toBox"), tr("To"), this);
    c->addLayout(days);
    connect(m_fromBox, &QPushButton::clicked, this, [this] { startDetached(pickBoxDay(true)); });
    connect(m_toBox, &QPushButton::clicked, this, [this] { startDetached(pickBoxDay(false)); });

    m_span = plainLabel(QStringLiteral("span"), QString(), QStringLiteral("color: #757575; font-size: 12px;"),
                        this);
    c->addWidget(m_span);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &BottomSheet::reject);
    actions->addWidget(cancel);
    QPushButton *show = filledButton(QStringLiteral("show"), tr("Show"), this);
    connect(show, &QPushButton::clicked, this, [this] {
        choose({m_from, endOfDay(m_to.toLocalTime().date())});
    });
    actions->addWidget(show);
    c->addLayout(actions);

    refreshDays();
}

QDateTime DateRangeSheet::now() const
{
    return (m_request.clock ? *m_request.clock : Clock::system()).now();
}

void DateRangeSheet::choose(const DateRange &range)
{
    m_chosen = clampRange(range, m_request.first, m_request.last);
    accept();
}

void DateRangeSheet::choosePreset(int index)
{
    const QList<DatePreset> presets = datePresets(now());
    if (index >= 0 && index < presets.size())
        choose(presets[index].range);
}

QCoro::Task<> DateRangeSheet::pickBoxDay(bool from)
{
    QPointer<DateRangeSheet> self(this);
    const QDate shown = clampMoment(from ? m_from : m_to, m_request.first, m_request.last).date();
    // Named first: g++ 12 destroys a temporary of a conditional inside a
    // co_await expression twice.
    const QString heading = from ? tr("From") : tr("To");
    const std::optional<QDate> day =
        co_await pickDay(this, heading, shown, m_request.first.date(), m_request.last.date());
    if (!self || !day)
        co_return;
    // The other end follows so that From never comes after To.
    if (from) {
        m_from = startOfDay(*day);
        if (m_to < m_from)
            m_to = m_from;
    } else {
        m_to = startOfDay(*day);
        if (m_to < m_from)
            m_from = m_to;
    }
    refreshDays();
}

void DateRangeSheet::refreshDays()
{
    m_fromBox->setText(dayText(m_from.toLocalTime().date()));
    m_toBox->setText(dayText(m_to.toLocalTime().date()));
    m_span->setText(spanText(m_from, m_to));
}

QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget *context, DateRangeRequest request)
{
    auto *sheet = new DateRangeSheet(context, std::move(request));
    // Taken when the sheet finishes: it deletes itself soon after.
    auto chosen = std::make_shared<std::optional<DateRange>>();
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, chosen] { *chosen = sheet->chosen(); });
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    co_await std::move(ended);
    co_return *chosen;
}

} // namespace tandivo
