/*
 * Turns each report's ask into an API query and the service's answer into records. The object
 * answers with long lists pass through readListsAnswer, which has a worker thread parse the body
 * chunk by chunk and returns a shared const answer. Expiring batches use readStreamedList instead,
 * while branches and users are fetched whole and converted inside the coroutine. The parsing state
 * of a read is filled by jobs on that read's own JobThread: the chunk jobs first, then one closing
 * job, and the answer is taken out only after the closing job is done.
 */
#include "services/reports/reports_service.h"

#include "services/reports/list_stream_reader.h"

#include "core/iso_text.h"
#include "core/job_thread.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/streamed_list.h"

#include <QCoro/QCoroFuture>

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

// What one read keeps on its parsing thread.
template <typename Answer> struct ListsRead
{
    // An Answer type has to offer a static listPaths(), addListElement(list, object) and
    // addRest(rest), and it must be movable. `what` names one element and goes to the reader.
    ListsRead(std::string what) : reader(Answer::listPaths(), std::move(what)) {}
    ListStreamReader reader;
    Answer answer;
    // Null until the closing job has moved `answer` into it; from then on `answer` is moved-from
    // and must not be read.
    std::shared_ptr<const Answer> read;
};

// Runs one chunk as a job on the read's worker. The parameters are taken by value because the
// coroutine outlives the call: its shared pointers keep the thread and the state alive while it is
// suspended. The task ends only when the chunk has been parsed, so a caller that awaits it before
// sending the next one keeps the chunks in order.
template <typename Answer>
QCoro::Task<> parseChunk(std::shared_ptr<JobThread> worker, std::shared_ptr<ListsRead<Answer>> state,
                         QByteArray chunk)
{
    // The job owns the chunk, so the string_view given to write() stays valid for the whole parse.
    QFuture<void> parsed = worker->run<void>([state, chunk = std::move(chunk)] {
        const ListStreamReader::ElementFn add = [&state](int list, const bj::object &o) {
            state->answer.addListElement(list, o);
        };
        state->reader.write(std::string_view(chunk.constData(), size_t(chunk.size())), add);
    });
    co_await parsed;
}

// An object answer with long lists, read as it arrives: parsed and made into
// records on a thread of its own, one list element at a time.
template <typename Answer>
QCoro::Task<std::shared_ptr<const Answer>> readListsAnswer(ApiClient &api, QString path, ApiQuery query,
                                                           std::string what)
{
    // Each read makes its own worker and state, so two reports loading at once share no parser.
    auto worker = std::make_shared<JobThread>(QStringLiteral("tandivo-report"));
    auto state = std::make_shared<ListsRead<Answer>>(std::move(what));
    // Named, not temporaries of the co_await expressions (GCC 12 destroys those twice).
    BodySink sink = [worker, state](QByteArray chunk) {
        return parseChunk<Answer>(worker, state, std::move(chunk));
    };
    QCoro::Task<> reading = api.getStreamed(std::move(path), std::move(query), std::move(sink));
    co_await std::move(reading);
    // The answer comes back through the state, not as the future's result: a
    // future keeps its result until its watcher goes, which may be after
    // every reader let the answer go, and then frees it on this thread.
    QFuture<void> done = worker->run<void>([state] {
        // The order matters: finish() closes the parse before takeRest() hands over what lay
        // outside the lists, and addRest() must come before the move, since `read` points to a
        // const answer that can take nothing more.
        state->reader.finish();
        state->answer.addRest(state->reader.takeRest());
        state->read = std::make_shared<const Answer>(std::move(state->answer));
    });
    co_await done;
    // Moving leaves state->read null, so the state, which the sink also holds, does not keep the
    // records in memory after the caller has let them go.
    std::shared_ptr<const Answer> answer = std::move(state->read);
    co_return answer;
}

QCoro::Task<QList<Branch>> readBranches(ApiClient &api)
{
    const std::optional<bj::value> answer = co_await api.get(QStringLiteral("/branches"));
    QList<Branch> out;
    // An answer without a value is an error, whereas an empty list is valid and gives an empty
    // QList.
    if (!answer)
        throw json::FormatError("Unexpected data: the branches are not a list.");
    for (const bj::value &e : json::asArray(*answer, "the branch list"))
        out.append(Branch::fromJson(json::asObject(e, "a branch")));
    co_return out;
}

// Works like readBranches, but is more lenient with each item: ReportUser::fromJson fills gaps
// with empty text, so an incomplete user does not fail the read.
QCoro::Task<QList<ReportUser>> readUsers(ApiClient &api)
{
    const std::optional<bj::value> answer = co_await api.get(QStringLiteral("/users"));
    QList<ReportUser> out;
    if (!answer)
        throw json::FormatError("Unexpected data: the users are not a list.");
    for (const bj::value &e : json::asArray(*answer, "the user list"))
        out.append(ReportUser::fromJson(json::asObject(e, "a user")));
    co_return out;
}

// The finished list is moved into a shared const pointer, so that its readers hold the same
// records, as with the other long answers.
QCoro::Task<std::shared_ptr<const QList<ExpiringBatch>>> readBatches(ApiClient &api, ApiQuery query)
{
    QList<ExpiringBatch> batches = co_await readStreamedList<ExpiringBatch>(
        api, QStringLiteral("/stock/batches"), std::move(query), "batch");
    co_return std::make_shared<const QList<ExpiringBatch>>(std::move(batches));
}

void addPeriod(ApiQuery &query, const ReportPeriod &period)
{
    query.append({QStringLiteral("from"), isoLocalText(period.from)});
    query.append({QStringLiteral("to"), isoLocalText(period.to)});
}

// Only an unset optional is left out. One that holds empty text is still sent: a branchId of ""
// adds the pair "branchId" and "".
void addIfGiven(ApiQuery &query, const char *key, const std::optional<QString> &value)
{
    if (value)
        query.append({QString::fromLatin1(key), *value});
}

} // namespace

// The results fill id and name by position, so the order here has to follow the fields of the
// struct.
ReportUser ReportUser::fromJson(const boost::json::object &o)
{
    return {json::textFormOrNull(o, "id").value_or(QString()),
            json::textFormOrNull(o, "name").value_or(QString())};
}

QString salesDetailTypes()
{
    return QStringLiteral("INVOICE,LAYBY,REFUND");
}

ApiQuery analyticsQuery(const AnalyticsAsk &ask)
{
    ApiQuery query;
    addPeriod(query, ask.period);
    addIfGiven(query, "branchId", ask.branchId);
    return query;
}

ApiQuery invoicesQuery(const InvoicesAsk &ask)
{
    ApiQuery query;
    addPeriod(query, ask.period);
    addIfGiven(query, "branchId", ask.branchId);
    addIfGiven(query, "customerId", ask.customerId);
    addIfGiven(query, "cashierId", ask.cashierId);
    addIfGiven(query, "types", ask.types);
    return query;
}

// The person filter goes out as "staffId" here, while invoicesQuery uses "cashierId"; the keys
// belong to their endpoints.
ApiQuery salesPaymentsQuery(const SalesPaymentsAsk &ask)
{
    ApiQuery query;
    addPeriod(query, ask.period);
    addIfGiven(query, "branchId", ask.branchId);
    addIfGiven(query, "customerId", ask.customerId);
    addIfGiven(query, "staffId", ask.staffId);
    return query;
}

ApiQuery expiringQuery(const ExpiringAsk &ask)
{
    // The day count is sent even when the caller left it alone: a default ask gives the single
    // pair "days" and "90".
    ApiQuery query{{QStringLiteral("days"), QString::number(ask.days)}};
    addIfGiven(query, "branchId", ask.branchId);
    return query;
}

QCoro::Task<std::shared_ptr<const SalesPaymentsAnswer>>
ReportsService::salesPayments(SalesPaymentsAsk ask) const
{
    // This is a plain function that returns the coroutine's task, so the query is built from `ask`
    // before the return and the ask need not outlive the call. The coroutine holds a reference to
    // the ApiClient, which must live until the task ends; the service object itself need not.
    return readListsAnswer<SalesPaymentsAnswer>(*m_api, QStringLiteral("/reports/sales-payments"),
                                                salesPaymentsQuery(ask), "a payment");
}

QCoro::Task<std::shared_ptr<const QList<ExpiringBatch>>>
ReportsService::expiringBatches(ExpiringAsk ask) const
{
    return readBatches(*m_api, expiringQuery(ask));
}

QCoro::Task<std::shared_ptr<const ReceivablesAnswer>> ReportsService::receivables() const
{
    return readListsAnswer<ReceivablesAnswer>(*m_api, QStringLiteral("/reports/receivables-aging"), {},
                                              "a customer's debt");
}

QCoro::Task<std::shared_ptr<const IntegrityAnswer>> ReportsService::integrity() const
{
    return readListsAnswer<IntegrityAnswer>(*m_api, QStringLiteral("/reports/integrity"), {}, "a finding");
}

QCoro::Task<std::shared_ptr<const AnalyticsAnswer>> ReportsService::analytics(AnalyticsAsk ask) const
{
    return readListsAnswer<AnalyticsAnswer>(*m_api, QStringLiteral("/reports/analytics"), analyticsQuery(ask),
                                            "an analytics line");
}

QCoro::Task<std::shared_ptr<const InvoicesAnswer>> ReportsService::invoices(InvoicesAsk ask) const
{
    return readListsAnswer<InvoicesAnswer>(*m_api, QStringLiteral("/reports/invoices"), invoicesQuery(ask),
                                           "an invoice");
}

QCoro::Task<QList<Branch>> ReportsService::branches() const
{
    return readBranches(*m_api);
}

QCoro::Task<QList<ReportUser>> ReportsService::users() const
{
    return readUsers(*m_api);
}

} // namespace tandivo::reports
