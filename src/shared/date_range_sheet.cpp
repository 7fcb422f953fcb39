/*
 * Shows a bottom sheet for choosing a span of days and hands the choice to a waiting coroutine.
 * pickDateRange() opens the sheet; a preset chip or Show goes through choose(), which clamps the
 * range, stores it and accepts, while Cancel leaves the result unset. The two day boxes edit
 * m_from and m_to through pickBoxDay(), and refreshDays() has to follow such a change to keep the
 * buttons and the day count in step. pickPastDays() wraps the same path for callers that work with
 * plain dates.
 */
#include "shared/date_range_sheet.h"

#include "shared/day_picker.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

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

// The seven presets fill one line of four and one of three.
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
    column->addWidget(
        ui::label(caption, ui::TextRole::caption, parent, objectName + QStringLiteral("Caption")));
    auto *box = new QPushButton(parent);
    box->setObjectName(objectName);
    box->setIcon(icons::icon(Glyph::calendarToday, 18));
    box->setMinimumHeight(40);
    column->addWidget(box);
    // Equal stretch for both boxes, so From and To share the width left beside the word between
    // them.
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
    // With no initial range the sheet starts on the current month so far, from its first midnight
    // to the present moment.
    m_from = m_request.initial ? m_request.initial->start : startOfDay(QDate(today.year(), today.month(), 1));
    m_to = m_request.initial ? m_request.initial->end : current;

    QVBoxLayout *c = contentLayout();
    c->setSpacing(10);
    addDragHandle();
    const QString title = m_request.title.isEmpty() ? tr("Which dates?") : m_request.title;
    c->addWidget(ui::label(title, ui::TextRole::title, this, QStringLiteral("title")));

    // The labels stand still; each tap works its range out from the moment
    // of the tap, so a sheet left open across midnight offers the new day.
    auto *chips = new QGridLayout;
    chips->setSpacing(6);
    const QList<DatePreset> presets = datePresets(current);
    for (int i = 0; i < presets.size(); ++i) {
        QPushButton *chip =
            ui::button(ui::ButtonRole::chip, QStringLiteral("preset"), presets[i].label, this);
        chip->setProperty("presetIndex", i);
        connect(chip, &QPushButton::clicked, this, [this, i] { choosePreset(i); });
        // Fills line by line: preset 5 lands in the second line, second column.
        chips->addWidget(chip, i / kChipsPerLine, i % kChipsPerLine);
    }
    c->addLayout(chips);

    auto *divider = new QHBoxLayout;
    divider->addWidget(line(this), 1);
    divider->addWidget(
        ui::label(tr("or pick the days"), ui::TextRole::helper, this, QStringLiteral("orPick")));
    divider->addWidget(line(this), 1);
    c->addLayout(divider);

    auto *days = new QHBoxLayout;
    m_fromBox = dayBox(days, QStringLiteral("fromBox"), tr("From"), this);
    days->addWidget(ui::label(tr("to"), ui::TextRole::body, this, QStringLiteral("toWord")), 0,
                    Qt::AlignBottom);
    m_toBox = dayBox(days, QStringLiteral("toBox"), tr("To"), this);
    c->addLayout(days);
    // Both boxes run the same coroutine, detached because a click handler cannot wait for it; the
    // flag says which end is being picked.
    connect(m_fromBox, &QPushButton::clicked, this, [this] { startDetached(pickBoxDay(true)); });
    connect(m_toBox, &QPushButton::clicked, this, [this] { startDetached(pickBoxDay(false)); });

    m_span = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("span"));
    c->addWidget(m_span);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancel"), tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &BottomSheet::reject);
    actions->addWidget(cancel);
    QPushButton *show = ui::button(ui::ButtonRole::filled, QStringLiteral("show"), tr("Show"), this);
    connect(show, &QPushButton::clicked, this, [this] {
        // m_to may hold a midnight (after a pick) or a moment within the day, so the end is moved
        // to 23:59:59 here to take in the whole last day. choose() may then cut it back to the
        // latest moment allowed.
        choose({m_from, endOfDay(m_to.toLocalTime().date())});
    });
    actions->addWidget(show);
    c->addLayout(actions);

    // The day buttons and the span label have no text until this call.
    refreshDays();
}

QDateTime DateRangeSheet::now() const
{
    // The request holds only a pointer to its clock, so that clock must outlive the sheet; without
    // one the system clock is used.
    return (m_request.clock ? *m_request.clock : Clock::system()).now();
}

void DateRangeSheet::choose(const DateRange &range)
{
    // Stored before accept(), because pickDateRange() reads chosen() when the sheet reports that
    // it has finished.
    m_chosen = clampRange(range, m_request.first, m_request.last);
    accept();
}

void DateRangeSheet::choosePreset(int index)
{
    // The index given to the chip still fits this fresh list, as the presets keep their number and
    // order and only their ranges move.
    const QList<DatePreset> presets = datePresets(now());
    if (index >= 0 && index < presets.size())
        choose(presets[index].range);
}

QCoro::Task<> DateRangeSheet::pickBoxDay(bool from)
{
    // The sheet can be destroyed while the day picker is open. This pointer lives in the coroutine
    // and turns null then, so it must be checked before a member is touched after the wait.
    QPointer<DateRangeSheet> self(this);
    // An initial range may reach outside the allowed days; clamping makes the picker open on a day
    // it can offer.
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
        // Picking From as 10 March while To is 5 March moves To to 10 March as well, giving a
        // single day. A To later on the picked day stays as it is.
        m_from = startOfDay(*day);
        if (m_to < m_from)
            m_to = m_from;
    } else {
        // Kept as the day's midnight. If From carries a later time on that same day, it counts as
        // after To and is pulled back to midnight, which leaves the day unchanged.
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
    // Connected before open(), so the handler is in place however soon the sheet finishes. The
    // result is held jointly by the handler and this coroutine, so it can still be read once the
    // sheet is gone.
    QObject::connect(sheet, &BottomSheet::finished, sheet, [sheet, chosen] { *chosen = sheet->chosen(); });
    auto ended = platform::finishedOrGone(sheet);
    sheet->open();
    co_await std::move(ended);
    // Still empty when the sheet was cancelled or went away without finishing.
    co_return *chosen;
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickPastDays(QWidget *context,
                                                                 std::optional<std::pair<QDate, QDate>> current,
                                                                 const Clock &clock)
{
    // The latest moment is the present, so a range ending today is cut at the current time and not
    // at 23:59:59. The clock is passed on by address and must live until this coroutine ends.
    DateRangeRequest request{.first = QDateTime(QDate(2000, 1, 1), QTime(0, 0)), .last = clock.now(), .clock = &clock};
    if (current)
        request.initial = DateRange{startOfDay(current->first), endOfDay(current->second)};
    QCoro::Task<std::optional<DateRange>> picking = pickDateRange(context, std::move(request));
    const std::optional<DateRange> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    // Only the dates go back, so the cut at the current time does not show in the result.
    co_return std::pair{picked->start.date(), picked->end.date()};
}

} // namespace tandivo
