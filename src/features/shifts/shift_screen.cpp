#include "features/shifts/shift_screen.h"

#include "core/async.h"
#include "core/format.h"
#include "core/json_convert.h"
#include "services/scope/app_scope.h"
#include "services/shifts/shift_service.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::shifts {

namespace {

double typedAmount(const ui::FormField *field)
{
    const QByteArray text = field->edit()->text().trimmed().toUtf8();
    return json::parseDecimal(std::string_view(text.constData(), size_t(text.size()))).value_or(0);
}

QWidget *pageWith(QStackedWidget *pages, const QString &name)
{
    auto *page = new QWidget(pages);
    page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(12);
    pages->addWidget(page);
    return page;
}

} // namespace

ShiftScreen::ShiftScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pages(new QStackedWidget),
      m_float(new ui::FormField(QStringLiteral("openingFloat"), tr("Opening float"))),
      m_counted(new ui::FormField(QStringLiteral("countedCash"), tr("Counted cash"))),
      m_start(new ui::BusyButton(QStringLiteral("startShift"), tr("Start shift"))),
      m_close(new ui::BusyButton(QStringLiteral("closeShift"), tr("Close shift")))
{
    setObjectName(QStringLiteral("shiftScreen"));
    ui::FormPageParts parts = ui::layoutFormPage(this, tr("Till shift"), 480);
    parts.column->addWidget(m_pages);
    m_pages->setObjectName(QStringLiteral("shiftPages"));

    m_loading = pageWith(m_pages, QStringLiteral("shiftLoading"));
    m_loading->layout()->addWidget(new Spinner(40, m_loading));
    m_failed = new EmptyState(
        Glyph::errorOutline, tr("Could not read the shift"), std::nullopt, tr("Retry"),
        [this] { startDetached(load()); }, m_pages);
    m_failed->setObjectName(QStringLiteral("shiftFailed"));
    m_pages->addWidget(m_failed);

    m_none = pageWith(m_pages, QStringLiteral("noShift"));
    m_none->layout()->addWidget(
        ui::label(tr("No shift is open"), ui::TextRole::title, m_none, QStringLiteral("noShiftTitle")));
    m_none->layout()->addWidget(ui::wrappedLabel(tr("Count what is in the drawer before you sell anything."),
                                                 ui::TextRole::body, m_none));
    m_float->setParent(m_none);
    m_float->setHint(QStringLiteral("0.00"));
    m_none->layout()->addWidget(m_float);
    m_start->setParent(m_none);
    m_none->layout()->addWidget(m_start);

    m_open = pageWith(m_pages, QStringLiteral("shiftOpen"));
    m_open->layout()->addWidget(
        ui::label(tr("Shift open"), ui::TextRole::title, m_open, QStringLiteral("shiftOpenTitle")));
    m_openText = ui::wrappedLabel(QString(), ui::TextRole::body, m_open, QStringLiteral("shiftOpenText"));
    m_open->layout()->addWidget(m_openText);
    m_counted->setParent(m_open);
    m_counted->setHint(QStringLiteral("0.00"));
    m_open->layout()->addWidget(m_counted);
    m_close->setParent(m_open);
    m_open->layout()->addWidget(m_close);
    for (QWidget *page : {m_none, m_open})
        static_cast<QVBoxLayout *>(page->layout())->addStretch(1);

    connect(m_start, &QPushButton::clicked, this, [this] { startDetached(open()); });
    connect(m_close, &QPushButton::clicked, this, [this] { startDetached(close()); });
    connect(m_float->edit(), &QLineEdit::returnPressed, m_start, &QPushButton::click);
    connect(m_counted->edit(), &QLineEdit::returnPressed, m_close, &QPushButton::click);
    startDetached(load());
}

void ShiftScreen::present(const std::optional<Shift> &shift)
{
    m_shiftId = shift ? std::optional<QString>(shift->id) : std::nullopt;
    if (!shift) {
        m_float->edit()->clear();
        m_pages->setCurrentWidget(m_none);
        m_float->edit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    QStringList parts;
    if (shift->openedAt)
        parts << tr("Opened %1.")
                     .arg(QLocale::system().toString(shift->openedAt->toLocalTime(), QLocale::ShortFormat));
    if (shift->openingFloat)
        parts << tr("Opening float %1.").arg(format::fixed(*shift->openingFloat, 2));
    parts << tr("Count the drawer and enter what is actually in it.");
    m_openText->setText(parts.join(QLatin1Char(' ')));
    m_counted->edit()->clear();
    m_pages->setCurrentWidget(m_open);
    m_counted->edit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ShiftScreen::load()
{
    m_pages->setCurrentWidget(m_loading);
    QCoro::Task<std::optional<Shift>> read = ShiftService(m_scope.api()).current();
    auto onFailure = ui::OnFailure::silent();
    QPointer<ShiftScreen> self(this);
    std::optional<std::optional<Shift>> shift =
        co_await ui::guarded(this, std::move(read), std::move(onFailure));
    if (!self)
        co_return;
    if (!shift) {
        m_pages->setCurrentWidget(m_failed);
        co_return;
    }
    present(*shift);
}

QCoro::Task<> ShiftScreen::open()
{
    if (m_start->isBusy())
        co_return;
    m_start->setBusy(true);
    QPointer<ShiftScreen> self(this);
    QCoro::Task<Shift> opening = ShiftService(m_scope.api()).open(typedAmount(m_float));
    auto onFailure = ui::OnFailure::snackBar();
    std::optional<Shift> shift = co_await ui::guarded(this, std::move(opening), std::move(onFailure));
    if (!self)
        co_return;
    m_start->setBusy(false);
    if (!shift)
        co_return;
    present(*shift);
    SnackBar::show(this, tr("Shift started."));
}

QCoro::Task<> ShiftScreen::close()
{
    if (m_close->isBusy() || !m_shiftId)
        co_return;
    m_close->setBusy(true);
    QPointer<ShiftScreen> self(this);
    QCoro::Task<ShiftClosing> closing = ShiftService(m_scope.api()).close(*m_shiftId, typedAmount(m_counted));
    auto onFailure = ui::OnFailure::snackBar();
    std::optional<ShiftClosing> closed = co_await ui::guarded(this, std::move(closing), std::move(onFailure));
    if (!self)
        co_return;
    m_close->setBusy(false);
    if (!closed)
        co_return;
    present(std::nullopt);
    SnackBar::show(this, shiftClosedText(closed->variance));
}

} // namespace tandivo::shifts
