#pragma once

// A calling screen with the payment gateway behind it: the screen rig's
// scope and stand-in with a payment desk on it, polls of milliseconds and
// recorders for the WhatsApp and e-mail senders.
//
//     PayRig rig;
//     rig.desk.setScript({.pending = 2});
//     QCoro::Task<> flow = rig.pay();
//     rig.click<HubtelMethodDialog>("payByPrompt");
//     ...
//     wait(std::move(flow));

#include "features/payments/payment_dialogs.h"
#include "services/payments/link_senders.h"
#include "services/payments/pay_gateway.h"
#include "services/payments/pay_timings.h"

#include "shared/snack_bar.h"
#include "shared/ui/form_field.h"

#include "desk_first.h"
#include "payment_desk.h"
#include "screen_rig.h"
#include "task_wait.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace tandivo::test {

struct PayRig : DeskFirst<PaymentDesk>, ScreenRig
{
    struct Sent
    {
        QString channel; // "whatsapp" or "email"
        QString to;
        QString subject;
        QString text;
        QString html;
    };

    // The calling screen, on top of the navigator.
    QPointer<QWidget> screen = new QWidget;
    int paid = 0;
    QList<Sent> sent;

    explicit PayRig(std::chrono::milliseconds poll = std::chrono::milliseconds(20), bool senders = true)
    {
        desk.install(server);
        payments::providePaymentDialogs(scope);
        scope.provide<payments::PayTimings>([poll](AppScope &) {
            return std::make_unique<payments::PayTimings>(payments::PayTimings{poll, poll});
        });
        if (senders)
            scope.provide<payments::LinkSenders>([this](AppScope &) { return recorders(); });
        screen->setObjectName(QStringLiteral("callingScreen"));
        navigator.push(screen);
    }
    ~PayRig()
    {
        if (screen)
            closeTop();
        server.releaseHung();
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }, 5000))
            qWarning("requests of the payment rig still under way");
    }

    QCoro::Task<> pay(std::optional<QString> email = std::nullopt, std::optional<QString> name = std::nullopt,
                      QString phone = QString(), double amount = 25)
    {
        return payments::PayGateway(scope).pay(
            screen, QStringLiteral("POS Sale"), std::move(email), std::move(name), [this] { ++paid; },
            std::move(phone), amount, QStringLiteral("cu-1"));
    }

    QCoro::Task<> shareLink(std::optional<QString> email, std::optional<QString> name = std::nullopt,
                            QString phone = QStringLiteral("024 123 4567"))
    {
        return payments::PayGateway(scope).shareLink(screen, QStringLiteral("cu-1"), QStringLiteral("INV-7"),
                                                     std::move(email), std::move(name), std::move(phone), 40,
                                                     QStringLiteral("so-7"), QStringLiteral("Ama & Sons"));
    }

    // The visible dialog of that type over the screen, or nullptr.
    template <class D> D *dialog() const
    {
        if (!screen)
            return nullptr;
        for (D *d : screen->findChildren<D *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    template <class D, class W = QWidget> W *part(const char *name) const
    {
        D *d = dialog<D>();
        return d ? d->template findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }
    template <class D> QLineEdit *edit(const char *name) const { return part<D, QLineEdit>(name); }
    template <class D> QLabel *label(const char *name) const { return part<D, QLabel>(name); }
    template <class D> QAbstractButton *button(const char *name) const
    {
        return part<D, QAbstractButton>(name);
    }
    template <class D> ui::FormField *field(const char *name) const { return part<D, ui::FormField>(name); }
    // The text of the named label, "<none>" without one.
    template <class D> QString text(const char *name) const
    {
        const QLabel *l = label<D>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    // Clicks the named button of the visible dialog; false when there is none.
    template <class D> bool click(const char *name) const
    {
        QAbstractButton *b = part<D, QAbstractButton>(name);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        b->click();
        return true;
    }

    // Clicks it once it is there and can be pressed (never inside QTRY_:
    // those evaluate their condition twice).
    template <class D> bool clickWhenThere(const char *name) const
    {
        return QTest::qWaitFor([this, name] { return click<D>(name); });
    }

    QString snackText() const
    {
        const SnackBar *bar = screen ? SnackBar::current(screen) : nullptr;
        return bar ? bar->text() : QString();
    }

    std::unique_ptr<payments::LinkSenders> recorders()
    {
        auto s = std::make_unique<payments::LinkSenders>();
        s->whatsapp = [this](QWidget *, QString message, QString phone) -> QCoro::Task<> {
            sent.push_back({QStringLiteral("whatsapp"), phone, QString(), message, QString()});
            co_return;
        };
        s->email = [this](QWidget *, QString to, QString html, QString subject,
                          QString text) -> QCoro::Task<> {
            sent.push_back({QStringLiteral("email"), to, subject, text, html});
            co_return;
        };
        return s;
    }
};

} // namespace tandivo::test
