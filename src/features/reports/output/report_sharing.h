#pragma once

// "Print / Save PDF", "Send email" and "Send via WhatsApp" of the report
// shown: the report is built afresh from the inputs of the moment, and its
// page and text made, off the interface thread; then the page goes to the
// browser (written to its file a block at a time, printHtmlPieces) or the
// page, subject and text to the send dialogs (messaging::SendDialogs). One action at a time: a press while
// one is under way does nothing. Once the screen has gone nothing is shown, printed or sent; a failure met
// while another page covers the screen is not shown.
//
//     auto *sharing = new ReportSharing(scope, [state] { return state->inputs(); }, this);
//     connect(printItem, &QAction::triggered, sharing, &ReportSharing::print);

#include <QCoro/QCoroTask>

#include "features/reports/blocks/report_inputs.h"
#include "features/reports/output/report_page.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tandivo {
class AppScope;
}

namespace tandivo::reports {

class ReportSharing : public QObject
{
    Q_OBJECT
public:
    using Inputs = std::function<ReportInputs()>;

    // `screen` owns it, shows its dialogs and snack bars.
    ReportSharing(AppScope &scope, Inputs inputs, QWidget *screen);

    void print();
    void email();
    void whatsapp();
    // Whether an action is under way (its build, the print hand-over or its dialog).
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // An action ended, done or not.
    void finished();

private:
    enum class Action { print, email, whatsapp };
    void start(Action action);
    QCoro::Task<> run(Action action);
    QCoro::Task<> printPage(ReportInputs inputs, PageHead head);

    AppScope &m_scope;
    Inputs m_inputs;
    QPointer<QWidget> m_screen;
    bool m_busy = false;
};

} // namespace tandivo::reports
