#include "platform/printing/cups_spooler.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>

namespace tandivo::platform {

namespace {

struct HttpCloser
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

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

// The device routines run on the interface thread: never ask for a password.
const char *noPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

Http connectTo(const CupsSpooler::Options &options)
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
    http_t *http = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                options.timeoutMs, nullptr);
    if (!http)
        return {};
    // Without a callback, an answer that takes longer fails the request.
    httpSetTimeout(http, options.timeoutMs / 1000.0, nullptr, nullptr);
    return Http(http);
}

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
            if (current.info.name.isEmpty())
                current.info.name = current.info.queue;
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
            current.info.name = text(ippGetString(a, 0, nullptr)).trimmed();
        else if (std::strcmp(name, "printer-state") == 0)
            current.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        else if (std::strcmp(name, "printer-is-accepting-jobs") == 0)
            current.accepting = ippGetBoolean(a, 0) != 0;
    }
    return queues;
}

// The queue a stored printer name means: the first whose shown name matches,
// else the one with that queue id. Only listed queues are ever addressed.
const Queue *findQueue(const QList<Queue> &queues, const QString &printer)
{
    for (const Queue &q : queues) {
        if (q.info.name == printer)
            return &q;
    }
    for (const Queue &q : queues) {
        if (q.info.queue == printer)
            return &q;
    }
    return nullptr;
}

} // namespace

CupsSpooler::CupsSpooler() = default;

CupsSpooler::CupsSpooler(Options options) : m_options(std::move(options)) {}

QList<PrinterInfo> CupsSpooler::printers()
{
    Http http = connectTo(m_options);
    if (!http)
        throw SpoolerError("The print spooler could not be reached.");
    QList<PrinterInfo> out;
    for (const Queue &q : listQueues(http.get()))
        out.push_back(q.info);
    return out;
}

std::optional<PrinterInfo> CupsSpooler::defaultPrinter()
{
    Http http = connectTo(m_options);
    if (!http)
        return std::nullopt;
    const QString queue = text(cupsGetDefault2(http.get()));
    if (queue.isEmpty())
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

bool CupsSpooler::printRaw(const QString &printer, const QByteArray &bytes)
{
    Http http = connectTo(m_options);
    if (!http)
        return false;
    QList<Queue> queues;
    try {
        queues = listQueues(http.get());
    } catch (const SpoolerError &) {
        return false;
    }
    const Queue *target = findQueue(queues, printer);
    // A stopped queue would hold the job until someone restarts it: that is
    // not printed, and the caller must learn it now.
    if (!target || !target->accepting || target->stopped)
        return false;

    const QByteArray queue = target->info.queue.toUtf8();
    const int job = cupsCreateJob(http.get(), queue.constData(), kRawDocumentName, 0, nullptr);
    if (job <= 0)
        return false;
    if (cupsStartDocument(http.get(), queue.constData(), job, kRawDocumentName, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http.get(), queue.constData(), job, 0);
        return false;
    }
    const bool written =
        bytes.isEmpty() ||
        cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // Once started, the document is always finished, never cancelled: what the
    // spooler took before a short write still prints.
    const bool finished = cupsFinishDocument(http.get(), queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return written && finished;
}

} // namespace tandivo::platform
