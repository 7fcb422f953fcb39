/*
 * Sorts failed requests into refusals, which arrive as ApiException, and everything else, by
 * rethrowing the stored exception. The pointer passed in must not be null, so callers test for a
 * failure first.
 */
#include "features/auth/form_failure.h"

#include "data/remote/api_exception.h"
#include "shared/empty_state.h"

namespace tandivo {

QString failureText(std::exception_ptr error, const QString &prefix)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (...) {
        return prefix + errorText(std::current_exception());
    }
}

std::optional<int> refusalStatus(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<Failure> attempt(QCoro::Task<> task)
{
    Failure f;
    try {
        // The task is a by-value parameter and so lives in this coroutine's frame until the wait
        // is over.
        co_await std::move(task);
    } catch (...) {
        f.error = std::current_exception();
    }
    co_return f;
}

} // namespace tandivo
