#include "platform/printing/cups_spooler.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tandivo::platform {

namespace {

struct HttpCloser
{
    void operator()(http_t *http) const { httpClose(http); }
};

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// A queue with what decides whether it can take a job now.
struct Queue
{
    PrinterInfo info;
    bool accepting = true;
    bool stopped = false;
};

// How long a wait for the scheduler lasts before the deadline is looked at again.
constexpr double kWaitSlice = 0.1;
// What a deadline without an end stands for (libcups's own default).
constexpr int kNoDeadlineMs = 30000;

// Nobody is there to type a password.
const char *noPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// libcups asks this whenever a wait for the scheduler ran out: wait on until the deadline.
int beforeDeadline(http_t *, void *deadline)
{
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

int msLeft(const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        return kNoDeadlineMs;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, kNoDeadlineMs));
}

// One connection to the scheduler that gives up at a deadline; empty when the
// scheduler could not be reached by then.
class Connection
{
public:
    Connection(const CupsSpooler::Options &options, QDeadlineTimer deadline) : m_deadline(deadline)
    {
        cupsSetPasswordCB2(noPassword, nullptr);
        QByteArray host;
        int port = ippPort();
        if (options.server.isEmpty()) {
            host = cupsServer();
        } else {
            host = options.server.toUtf8();
            const qsizetype colon = host.lastIndexOf(':');
            if (!host.startsWith('/') && colon > 0 && host.indexOf(':') == colon) {
                bool ok = false;
                const int p = host.mid(colon + 1).toInt(&ok);
                if (ok && p > 0 && p < 65536) {
                    port = p;
                    host.truncate(colon);
                }
            }
        }
        const int ms = msLeft(m_deadline);
        if (ms <= 0)
            return; // no time left even to connect (0 would make libcups skip connecting)
        m_http.reset(
            httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr));
        if (m_http)
            httpSetTimeout(m_http.get(), kWaitSlice, beforeDeadline, &m_deadline);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return m_http != nullptr; }
    http_t *get() const { return m_http.get(); }
    bool expired() const { return m_deadline.hasExpired(); }

private:
    QDeadlineTimer m_deadline; // read by libcups through beforeDeadline
    std::unique_ptr<http_t, HttpCloser> m_http;
};

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QList<Queue> listQueues(http_t *http)
{
    Ipp request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    static const char *const wanted[] = {"printer-name", "printer-info", "printer-state",
                                         "printer-is-accepting-jobs"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest frees the request.
    Ipp response(cupsDoRequest(http, request.release(), "/"));
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return {}; // the scheduler has no queue at all
    if (!response || status > IPP_STATUS_OK_CONFLICTING)
        throw SpoolerError("The print spooler did not answer: " + std::string(cupsLastErrorString()));

    QList<Queue> queues;
    Queue current;
    bool inPrinter = false;
    auto finish = [&] {
        if (inPrinter && !current.info.queue.isEmpty()) {
            if (current.info.description.isEmpty())
                current.info.description = current.info.queue;
            queues.push_back(current);
        }
        current = Queue();
        inPrinter = false;
    };
    for (ipp_attribute_t *a = ippFirstAttribute(response.get());; a = ippNextAttribute(response.get())) {
        if (!a || ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            finish();
            if (!a)
                break;
            continue;
        }
        inPrinter = true;
        const char *name = ippGetName(a);
        if (!name)
            continue;
        if (std::strcmp(name, "printer-name") == 0)
            current.info.queue = text(ippGetString(a, 0, nullptr));
        else if (std::strcmp(name, "printer-info") == 0)
            current.info.description = text(ippGetString(a, 0, nullptr)).trimmed();
        else if (std::strcmp(name, "printer-state") == 0)
            current.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        else if (std::strcmp(name, "printer-is-accepting-jobs") == 0)
            current.accepting = ippGetBoolean(a, 0) != 0;
    }

    QList<PrinterInfo> infos;
    for (const Queue &q : queues)
        infos.push_back(q.info);
    namePrinters(infos);
    for (qsizetype i = 0; i < queues.size(); ++i)
        queues[i].info = infos[i];
    return queues;
}

QList<PrinterInfo> infosOf(const QList<Queue> &queues)
{
    QList<PrinterInfo> out;
    for (const Queue &q : queues)
        out.push_back(q.info);
    return out;
}

} // namespace

CupsSpooler::CupsSpooler() = default;

CupsSpooler::CupsSpooler(Options options) : m_options(std::move(options)) {}

QList<PrinterInfo> CupsSpooler::printers(QDeadlineTimer deadline)
{
    Connection http(m_options, deadline);
    if (!http)
        throw SpoolerError("The print spooler could not be reached.");
    return infosOf(listQueues(http.get()));
}

std::optional<PrinterInfo> CupsSpooler::defaultPrinter(QDeadlineTimer deadline)
{
    Connection http(m_options, deadline);
    if (!http)
        return std::nullopt;
    const QString queue = text(cupsGetDefault2(http.get()));
    if (queue.isEmpty() || http.expired())
        return std::nullopt;
    try {
        for (const Queue &q : listQueues(http.get())) {
            if (q.info.queue == queue)
                return q.info;
        }
    } catch (const SpoolerError &) {
    }
    return std::nullopt;
}

SpoolResult CupsSpooler::printRaw(const QString &printer, const QByteArray &bytes, QDeadlineTimer deadline)
{
    Connection http(m_options, deadline);
    if (!http)
        return SpoolResult::Failed;
    QList<Queue> queues;
    try {
        queues = listQueues(http.get());
    } catch (const SpoolerError &) {
        return SpoolResult::Failed;
    }
    const QList<PrinterInfo> infos = infosOf(queues);
    const PrinterInfo *found = findPrinter(infos, printer);
    if (!found)
        return SpoolResult::Failed;
    const Queue &target = queues[found - infos.constData()];
    // A stopped queue would hold the job until someone restarts it: that is
    // not printed, and the caller must learn it now.
    if (!target.accepting || target.stopped)
        return SpoolResult::NotAccepting;
    // Too late to start: a job created now could print after the caller gave up.
    if (http.expired())
        return SpoolResult::Failed;

    const QByteArray queue = target.info.queue.toUtf8();
    const int job = cupsCreateJob(http.get(), queue.constData(), kRawDocumentName, 0, nullptr);
    if (job <= 0)
        return SpoolResult::Failed;
    if (cupsStartDocument(http.get(), queue.constData(), job, kRawDocumentName, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        // Past the deadline the scheduler is not answering; a job that gets no
        // document is aborted by the scheduler itself (MultipleOperationTimeout).
        if (!http.expired())
            cupsCancelJob2(http.get(), queue.constData(), job, 0);
        return SpoolResult::Failed;
    }
    const bool written =
        bytes.isEmpty() ||
        cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // Once started, the document is always finished, never cancelled: what the
    // spooler took before a short write still prints.
    const bool finished = cupsFinishDocument(http.get(), queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return written && finished ? SpoolResult::Taken : SpoolResult::Failed;
}

} // namespace tandivo::platform
