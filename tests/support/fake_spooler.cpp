/*
 * Answers the spooler's calls from fields the test sets, noting the calling thread before anything
 * can fail.
 */
#include "fake_spooler.h"

namespace tandivo::test {

void FakeSpooler::setPrinters(const QStringList &names)
{
    list.clear();
    for (const QString &n : names)
        list.push_back({n, n, n});
}

void FakeSpooler::setQueues(const QList<std::pair<QString, QString>> &queues)
{
    list.clear();
    for (const auto &[description, queue] : queues)
        list.push_back({QString(), queue, description});
    // The first field of each entry is left empty above, and naming runs once over the whole list.
    platform::namePrinters(list);
}

void FakeSpooler::setDefault(const QString &name)
{
    if (name.isEmpty())
        defaultOne.reset();
    else
        defaultOne = platform::PrinterInfo{name, name, name};
}

QList<platform::PrinterInfo> FakeSpooler::printers(QDeadlineTimer)
{
    threads.push_back(QThread::currentThread());
    ++listings;
    if (unreachable)
        throw platform::SpoolerError("spooler down");
    return list;
}

std::optional<platform::PrinterInfo> FakeSpooler::defaultPrinter(QDeadlineTimer)
{
    threads.push_back(QThread::currentThread());
    // An unreachable spooler reads as having no default here, while printers() throws.
    return unreachable ? std::nullopt : defaultOne;
}

platform::SpoolResult FakeSpooler::printRaw(const QString &printer, const QByteArray &bytes, QDeadlineTimer)
{
    threads.push_back(QThread::currentThread());
    jobs.push_back({printer, bytes});
    onMainThread(whilePrinting);
    // Checked before the scripted answers, so a refused job uses none up: with answers {false}, a
    // job to a refusing printer leaves that false for the next accepting one.
    if (notAccepting.contains(printer))
        return platform::SpoolResult::NotAccepting;
    const bool taken = answers.isEmpty() ? true : answers.takeFirst();
    return taken ? platform::SpoolResult::Taken : platform::SpoolResult::Failed;
}

devices::HardwareProfile profileWith(devices::HardwareProfile::Changes c)
{
    devices::HardwareProfile p = devices::HardwareProfile::defaults().copyWith(c);
    // Set after copyWith, so this id holds whatever the changes contain.
    p.deviceId = QStringLiteral("0123456789abcdef");
    return p;
}

} // namespace tandivo::test
