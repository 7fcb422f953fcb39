// Payroll for administrators and managers (anyone else gets 403): employees
// ("/payroll/employees", created and edited, never deleted; a saved one
// reads back as it was sent), the months that have payslips
// ("/payroll/periods"), a month's payslips ("/payroll/payslips"), pay runs
// ("/payroll/run": one payslip per active employee and month, so a second
// run skips those that have one; a repeat of a run's client UUID answers
// what the run answered; each run is posted to the ledger), paying a
// payslip (once, posted to the ledger: a repeat of its client
// UUID is answered as done, any other payment of a paid payslip is refused
// with 409), and attendance ("/payroll/attendance", one record per employee
// and day, a save replacing the day's records; "/summary" sums a range per
// employee). PUT "/standin/payroll" {"runDelayMs": n} holds back the answer
// of later pay runs by n milliseconds (the run itself is made at once).
#include "caller_rules.h"
#include "demo_payroll.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"
#include "payroll_ledger.h"
#include "payroll_records.h"
#include "product_records.h"
#include "routes.h"
#include "store_reader.h"
#include "text_rules.h"

#include "core/iso_time.h"
#include "core/json_convert.h"
#include "core/money.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// One instance is made in addPayrollRoutes and held by shared_ptr in two handlers, the pay run
// that reads it and the "/standin/payroll" PUT that writes it, so it lives as long as either of
// them.
struct PayrollScript
{
    // Atomic because httplib serves requests on several threads: a PUT may store a new delay while
    // a pay run loads it. 0 or less means no wait.
    std::atomic<int> runDelayMs = 0;
};

// The employee a body describes, as sent; or the refusal already sent.
std::optional<bj::object> readEmployeeBody(const httplib::Request &req, httplib::Response &res)
{
    // An empty result means the response is already filled in, so callers return without writing
    // another answer.
    std::optional<bj::object> body = readJsonObject(req, res, "The employee must be an object.");
    if (!body)
        return std::nullopt;
    // Sends the 400 and yields nullopt, so each check below can refuse and leave in one statement.
    const auto refuse = [&res](std::string_view text) {
        sendError(res, 400, text);
        return std::nullopt;
    };
    // A name of blanks alone counts as missing. The trimmed text serves only this check; the body
    // keeps the name as it was sent.
    if (trimmedText(textMember(*body, "name").value_or("")).empty())
        return refuse("\"name\" is required.");
    // Amounts are JSON numbers: a salary sent as text would be kept as text.
    const bj::value *salary = body->if_contains("basicSalary");
    // A missing salary and one of another kind both end as nullopt, so the single check below
    // refuses both, while 0 passes.
    const std::optional<double> basic =
        salary && salary->is_number() ? tandivo::json::numberOrNull(*body, "basicSalary") : std::nullopt;
    if (!basic || *basic < 0)
        return refuse("\"basicSalary\" must be a number of 0 or more.");
    // Either list may be absent or null, and is then left as sent; only a list that is present has
    // its lines checked.
    for (const char *key : {"allowances", "deductions"}) {
        const bj::value *lines = body->if_contains(key);
        if (!lines || lines->is_null())
            continue;
        if (!lines->is_array())
            return refuse(std::string("\"") + key + "\" must be a list.");
        for (const bj::value &l : lines->get_array()) {
            // Stays null for a line that is not an object, which keeps the amount below from
            // calling get_object() on it.
            const bj::value *sent = l.is_object() ? l.get_object().if_contains("amount") : nullptr;
            const std::optional<double> amount = sent && sent->is_number()
                                                     ? tandivo::json::numberOrNull(l.get_object(), "amount")
                                                     : std::nullopt;
            // The object test must stay first: it short-circuits the name lookup, which calls
            // get_object(). One bad line refuses the whole employee.
            if (!l.is_object() || trimmedText(textMember(l.get_object(), "name").value_or("")).empty() ||
                !amount || *amount < 0)
                return refuse(std::string("Each of \"") + key +
                              "\" needs a name and an amount: a number of 0 or more.");
        }
    }
    // May be left out, but unlike "hireDate" an explicit null is refused, since null is not a
    // bool.
    if (const bj::value *active = body->if_contains("active"); active && !active->is_bool())
        return refuse("\"active\" must be true or false.");
    // The text is converted only once is_string() holds. The size is passed along because the
    // bytes are read by length, not up to a terminator.
    if (const bj::value *hired = body->if_contains("hireDate");
        hired && !hired->is_null() &&
        (!hired->is_string() ||
         !readIsoTime(QString::fromUtf8(hired->get_string().data(), qsizetype(hired->get_string().size())))))
        return refuse("\"hireDate\" must be a date such as 2024-03-15, or null.");
    return body;
}

// Serves both routes: without an id it creates, with one it replaces. The record is built anew
// from the body and not merged with the stored one, so an edit has to send the members it wants to
// keep.
void saveEmployee(SharedStore &store, std::optional<std::string> id, const Caller &caller,
                  const httplib::Request &req, httplib::Response &res)
{
    if (!mayManageBusiness(caller, res))
        return;
    const std::optional<bj::object> body = readEmployeeBody(req, res);
    if (!body)
        return;
    // The look-up and the write share one transaction. An empty result stands for an unknown id
    // and becomes the 404 once the transaction is over.
    const std::optional<bj::object> saved =
        store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
            if (id && !s.record(kEmployeeKind, *id))
                return std::nullopt;
            // The id is set first and a body's own "id" is passed over, so the path decides: a PUT
            // to ".../emp-1" with "id": "emp-2" in the body still saves emp-1.
            bj::object employee{{"id", id.value_or(newRecordId("emp-"))}};
            for (const auto &kv : *body)
                if (kv.key() != "id")
                    employee[kv.key()] = kv.value();
            s.putRecord(kEmployeeKind, employee);
            return employee;
        });
    if (!saved) {
        sendError(res, 404, "Not found.");
        return;
    }
    sendJson(res, *saved, id ? 200 : 201);
}

// Collects the "period" of the payslips in a set, so a month with many payslips is listed once.
// The descending order puts the latest month first, as yyyy-MM text sorts like the dates it stands
// for: 2024-12 comes before 2024-03.
bj::array monthsWithPayslips(StandinStore &s)
{
    std::set<std::string, std::greater<>> months;
    s.eachRecord(kPayslipKind, MomentSpan{}, [&months](const bj::object &slip) {
        if (const std::optional<std::string> p = textMember(slip, "period"))
            months.insert(*p);
    });
    bj::array out;
    for (const std::string &m : months)
        out.push_back(bj::string(m));
    return out;
}

// Carries status and body out of the transaction, so that the response is written after it has
// ended. A new pay run gives 201, a repeated one 200.
struct RunAnswer
{
    int status = 200;
    bj::object body;
};

// Must run inside a transaction, as it reads the existing payslips and then writes new ones on the
// strength of that. In order it enters the client UUID, finds who has a payslip, makes the missing
// ones, stores the run and posts it. A Refusal is thrown out through the transaction to
// answerRefusals.
RunAnswer runPayroll(StandinStore &s, const bj::object &body, const std::string &period)
{
    const std::optional<std::string> uuid = textMember(body, "clientUuid");
    const int64_t now = nowSeconds();
    // addDocument both enters the UUID and tells whether it was new; false leads to the checks for
    // a repeat. Without a UUID, or with an empty one, a second request is a run of its own: it
    // makes no second payslip for the month but does store another run record.
    if (uuid && !uuid->empty() && !s.addDocument(*uuid, kPayRunKind, "", body, now)) {
        if (s.documentEntity(*uuid).value_or("") != kPayRunKind)
            throw Refusal(409, "That client UUID belongs to another document.");
        // The UUID has to lead to a run of the same month: one used for 2024-03 and sent again
        // with 2024-04 gets 409. A document without a linked record is refused here too.
        const std::optional<bj::object> ran = s.recordOfDocument(*uuid);
        if (!ran || textMember(*ran, "period") != period)
            throw Refusal(409, "That client UUID belongs to another pay run.");
        // The stored run is returned as it is, so "created" and "skipped" are the first run's
        // counts and not those of a new look at the staff.
        return {200, *ran};
    }
    // Ids of the employees who already have a payslip for this month, whether or not its status is
    // PAID.
    std::set<std::string> paid;
    s.eachRecord(kPayslipKind, MomentSpan{}, [&](const bj::object &slip) {
        if (textMember(slip, "period") == period)
            paid.insert(textMember(slip, "employeeId").value_or(""));
    });
    // Made ahead of the payslips because each of them carries it; the run record itself has to
    // wait for the counts.
    const std::string runId = newRecordId("run-");
    bj::array made;
    int skipped = 0;
    for (const bj::value &v : s.records(kEmployeeKind)) {
        const bj::object &employee = v.as_object();
        // Inactive employees are left out before any counting, so they show in neither "created"
        // nor "skipped".
        if (!tandivo::json::flagUnlessFalse(employee, "active"))
            continue;
        if (paid.count(textMember(employee, "id").value_or(""))) {
            // With three active employees, one of whom has a payslip for the month, the run
            // answers created 2 and skipped 1.
            ++skipped;
            continue;
        }
        bj::object slip = payslipFor(employee, period, now);
        slip["runId"] = runId;
        // Stored before the move below, which leaves slip without its content. The copies in made
        // give the "created" count and go to the ledger posting.
        s.putRecord(kPayslipKind, slip);
        made.push_back(std::move(slip));
    }
    bj::object ran{{"id", runId},
                   {"period", period},
                   {"created", int64_t(made.size())},
                   {"skipped", skipped},
                   {"createdAt", isoUtc(now)}};
    // Stored even when no payslip was made, so that a repeat of its UUID finds a run to answer
    // with.
    s.putRecord(kPayRunKind, ran);
    // This link is what recordOfDocument follows for a repeat. Without it the repeat would find no
    // run and be refused with 409.
    if (uuid && !uuid->empty())
        s.linkDocument(*uuid, kPayRunKind, textMember(ran, "id").value_or(""));
    // Called while the transaction is still open, after the run and its payslips are in the store.
    postPayRunToLedger(s, ran, made);
    return {201, ran};
}

// The order of the checks matters: an unknown payslip gives 404, then a known UUID is answered,
// and only then is a paid status refused. With the last two swapped, a client repeating its own
// successful payment would get 409 and not the finished payslip.
RunAnswer payPayslip(StandinStore &s, const std::string &id, const bj::object &body)
{
    std::optional<bj::object> slip = s.record(kPayslipKind, id);
    if (!slip)
        throw Refusal(404, "Not found.");
    const std::optional<std::string> uuid = textMember(body, "clientUuid");
    // The payment's document is entered under this kind but linked to a payslip, so the record
    // found through the UUID is the payslip itself, and its id can be compared with the path's.
    constexpr std::string_view entity = "payslip_payment";
    if (uuid && !uuid->empty()) {
        if (const std::optional<std::string> known = s.documentEntity(*uuid)) {
            // A UUID that paid one payslip cannot pay another: sent again with a different id in
            // the path it gets 409, as does a UUID entered under another kind.
            const std::optional<bj::object> of = s.recordOfDocument(*uuid);
            if (*known != entity || !of || textMember(*of, "id") != id)
                throw Refusal(409, "That client UUID belongs to another document.");
            // The same payment again: done already.
            return {200, *slip};
        }
    }
    // A payslip without a "status" compares unequal to PAID here and can be paid.
    if (textMember(*slip, "status") == std::optional<std::string>("PAID"))
        throw Refusal(409, "This payslip is already paid.");
    const int64_t now = nowSeconds();
    if (uuid && !uuid->empty()) {
        // The result needs no look: the UUID was found unknown above, within the same transaction.
        s.addDocument(*uuid, entity, "", bj::object{{"payslipId", id}}, now);
        s.linkDocument(*uuid, kPayslipKind, id);
    }
    (*slip)["status"] = "PAID";
    (*slip)["paidAt"] = isoUtc(now);
    // Status and time are set before this, so the store and the ledger posting both get the
    // payslip in its paid form.
    s.putRecord(kPayslipKind, *slip);
    postPayslipPaymentToLedger(s, *slip);
    return {200, *slip};
}

// A day's records as a save sends them, checked; or the refusal.
bj::array readAttendanceRecords(StandinStore &s, const std::string &day, const bj::value *records)
{
    // The pointer is null when the body has no "records". An empty list passes, and saving it
    // empties the day.
    if (!records || !records->is_array())
        throw Refusal(400, "\"records\" must be a list.");
    // Read once up front, so each record needs only a set look-up. Inactive employees are in it as
    // well, so attendance can be saved for them.
    std::set<std::string> staff;
    for (const bj::value &v : s.records(kEmployeeKind))
        staff.insert(textMember(v.as_object(), "id").value_or(""));
    // The last record sent for an employee wins, while order keeps the place of the first: A, B, A
    // gives the second A and then B.
    std::map<std::string, bj::object> byEmployee;
    std::vector<std::string> order;
    for (const bj::value &v : records->get_array()) {
        if (!v.is_object())
            throw Refusal(400, "Each record must be an object.");
        const bj::object &r = v.get_object();
        const std::string employeeId = textMember(r, "employeeId").value_or("");
        if (!staff.count(employeeId))
            throw Refusal(422, "No employee \"" + employeeId + "\".");
        const std::string status = textMember(r, "status").value_or("");
        // Compared exactly, so "present" in small letters is refused. attendanceSummary counts by
        // these same four words.
        if (status != "PRESENT" && status != "ABSENT" && status != "LEAVE" && status != "HALF_DAY")
            throw Refusal(400, "\"status\" must be PRESENT, ABSENT, LEAVE or HALF_DAY.");
        // Only known members are kept, and the date is the request's own, so a differing "date"
        // inside a record has no effect.
        bj::object kept{{"employeeId", employeeId}, {"date", day}, {"status", status}};
        // at[0] is the clock-in and at[1] the clock-out, following the order of the keys in the
        // loop.
        std::optional<int64_t> at[2];
        int n = 0;
        for (const char *key : {"clockIn", "clockOut"}) {
            const bj::value *t = r.if_contains(key);
            if (!t || t->is_null()) {
                kept[key] = nullptr;
                // The index has to advance for a missing time too: with no clock-in, the clock-out
                // must still land in at[1].
                ++n;
                continue;
            }
            // A time that is present must be readable text; any other kind counts as unreadable
            // and refuses the whole save.
            at[n] = t->is_string() ? instantOf(t->get_string()) : std::nullopt;
            if (!at[n])
                throw Refusal(400, std::string("\"") + key + "\" must be a date and time.");
            // Kept as the text sent, not as the instant; attendanceSummary parses it again.
            kept[key] = *t;
            ++n;
        }
        // Applies only when both times are there. Equal times are refused as well. Instants are
        // compared, not times of day, so a night shift passes when its clock-out carries the next
        // day's date.
        if (at[0] && at[1] && *at[1] <= *at[0])
            throw Refusal(400, "\"clockOut\" must be after \"clockIn\".");
        // Has to come before the assignment below, after which the employee would always be found.
        if (!byEmployee.count(employeeId))
            order.push_back(employeeId);
        byEmployee[employeeId] = std::move(kept);
    }
    bj::array out;
    // Each id is in order once, so no record is taken again after it was moved out.
    for (const std::string &id : order)
        out.push_back(std::move(byEmployee[id]));
    return out;
}

// Gives a value only for a day that exists: the shape is tested first, then the calendar, so
// 2024-02-29 passes and 2023-02-29 does not.
std::optional<std::chrono::sys_days> dayOf(std::string_view text)
{
    if (!isDayText(text))
        return std::nullopt;
    // Cuts by fixed position, which is why the shape test comes first: "2024-03-15" gives 2024 at
    // 0, 3 at 5 and 15 at 8.
    const auto part = [&text](size_t at, size_t n) { return std::stoi(std::string(text.substr(at, n))); };
    const std::chrono::year_month_day ymd{std::chrono::year(part(0, 4)),
                                          std::chrono::month(unsigned(part(5, 2))),
                                          std::chrono::day(unsigned(part(8, 2)))};
    if (!ymd.ok())
        return std::nullopt;
    return std::chrono::sys_days(ymd);
}

// The inverse of dayOf. The zero padding matters, as the text is the id under which a day's
// attendance is looked up: 5 March 2024 must give "2024-03-05".
std::string dayText(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd(day);
    char text[16];
    // Ten characters and the terminator for a four-digit year, well within the 16 bytes.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

// One employee's totals over the range; the counts are days by status.
struct AttendanceSums
{
    int present = 0;
    int absent = 0;
    int leave = 0;
    int halfDay = 0;
    // Hours between clock-in and clock-out, summed from PRESENT and HALF_DAY records only, and
    // unrounded until the row is written.
    double hours = 0;
};

// Looks up one stored day after another by its id, then goes through the employees to get names
// and row order. An employee without a record in the range gets no row. The work grows with the
// number of days, which the route limits.
bj::array attendanceSummary(StandinStore &s, std::chrono::sys_days from, std::chrono::sys_days to)
{
    std::map<std::string, AttendanceSums> sums;
    // Both ends are included, so equal from and to read one day. Days without a record are passed
    // over.
    for (std::chrono::sys_days d = from; d <= to; d += std::chrono::days(1)) {
        const std::optional<bj::object> day = s.record(kAttendanceDayKind, dayText(d));
        const bj::value *records = day ? day->if_contains("records") : nullptr;
        if (!records || !records->is_array())
            continue;
        for (const bj::value &v : records->get_array()) {
            const bj::object &r = v.as_object();
            // The first record of an employee creates a zeroed entry, so a row appears even for
            // someone who was only absent.
            AttendanceSums &sum = sums[textMember(r, "employeeId").value_or("")];
            const std::string status = textMember(r, "status").value_or("");
            if (status == "PRESENT")
                ++sum.present;
            else if (status == "ABSENT")
                ++sum.absent;
            else if (status == "LEAVE")
                ++sum.leave;
            else if (status == "HALF_DAY")
                ++sum.halfDay;
            // Clock times kept with an ABSENT or LEAVE record add no hours.
            if (status != "PRESENT" && status != "HALF_DAY")
                continue;
            const std::optional<int64_t> in = instantOf(textMember(r, "clockIn").value_or(""));
            const std::optional<int64_t> out = instantOf(textMember(r, "clockOut").value_or(""));
            // A record with just one of the times still counts as a day but adds no hours. 09:00
            // to 17:30 is 30600 seconds, so 8.5.
            if (in && out)
                sum.hours += double(*out - *in) / 3600.0;
        }
    }
    bj::array rows;
    for (const bj::value &v : s.records(kEmployeeKind)) {
        const bj::object &employee = v.as_object();
        const auto at = sums.find(textMember(employee, "id").value_or(""));
        if (at == sums.end())
            continue;
        const AttendanceSums &sum = at->second;
        // The hours are rounded once, over the whole sum: three shifts of 20 minutes add up to an
        // hour before any rounding.
        rows.push_back(bj::object{{"employeeId", at->first},
                                  {"name", textMember(employee, "name").value_or("")},
                                  {"present", sum.present},
                                  {"absent", sum.absent},
                                  {"leave", sum.leave},
                                  {"halfDay", sum.halfDay},
                                  {"hours", roundCents(sum.hours)}});
    }
    return rows;
}

// The transaction and the sending of its result both belong inside run: a Refusal then skips the
// normal answer and is sent with its own status. Other exceptions pass through.
void answerRefusals(httplib::Response &res, const std::function<void()> &run)
{
    try {
        run();
    } catch (const Refusal &r) {
        sendError(res, r.status(), r.what());
    }
}

void addEmployeeRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    StreamWatch &streams = routes.streams();
    routes.get("/payroll/employees",
               [&store, &streams](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   // On false the 403 is already in the response, so the handlers only return.
                   if (!mayManageBusiness(caller, res))
                       return;
                   // Reads through a reader of its own and not in a transaction. It is shared with
                   // the row source, which needs it for as long as rows are being written.
                   auto reader = std::make_shared<StoreReader>(store.file());
                   auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
                   answer->list(storedRows(reader, reader->records(kEmployeeKind)));
                   sendStreamed(res, answer);
               });
    routes.post("/payroll/employees",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    saveEmployee(store, std::nullopt, caller, req, res);
                });
    routes.put(R"(/payroll/employees/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   saveEmployee(store, req.matches[1].str(), caller, req, res);
               });
}

void addPayslipRoutes(Routes &routes, const std::shared_ptr<PayrollScript> &script)
{
    SharedStore &store = routes.store();
    StreamWatch &streams = routes.streams();
    routes.get("/payroll/periods",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   sendJson(res, store.transaction([](StandinStore &s) { return monthsWithPayslips(s); }));
               });
    routes.get("/payroll/payslips", [&store, &streams](const Caller &caller, const httplib::Request &req,
                                                       httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string period = req.get_param_value("period");
        // httplib gives an empty text for a missing parameter, so a missing and a malformed month
        // go through the same check.
        if (!isPeriodText(period)) {
            sendError(res, 400, "\"period\" must be a month written yyyy-MM.");
            return;
        }
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        // The period is captured by value because the filter may still be called for streamed rows
        // when the handler's locals are gone.
        answer->list(storedRowsWhere(reader, reader->records(kPayslipKind), [period](const bj::object &o) {
            return textMember(o, "period") == period;
        }));
        sendStreamed(res, answer);
    });
    routes.post("/payroll/run", [&store, script](const Caller &caller, const httplib::Request &req,
                                                 httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The pay run must be an object.");
        if (!body)
            return;
        const std::string period = textMember(*body, "period").value_or("");
        if (!isPeriodText(period)) {
            sendError(res, 400, "\"period\" must be a month written yyyy-MM.");
            return;
        }
        answerRefusals(res, [&] {
            // The transaction is over before the wait below, so the delay does not hold up other
            // users of the store. A refused run leaves from here and is answered without delay.
            const RunAnswer ran =
                store.transaction([&](StandinStore &s) { return runPayroll(s, *body, period); });
            // Made already; only the answer is late.
            if (const int delay = script->runDelayMs.load(); delay > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            sendJson(res, ran.body, ran.status);
        });
    });
    routes.post(R"(/payroll/payslips/([^/]+)/pay)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (!mayManageBusiness(caller, res))
                        return;
                    const std::optional<bj::object> body =
                        readJsonObject(req, res, "The payment must be an object.");
                    if (!body)
                        return;
                    const std::string id = req.matches[1].str();
                    answerRefusals(res, [&] {
                        const RunAnswer paid =
                            store.transaction([&](StandinStore &s) { return payPayslip(s, id, *body); });
                        sendJson(res, paid.body, paid.status);
                    });
                });
    routes.put(
        "/standin/payroll", [script](const Caller &, const httplib::Request &req, httplib::Response &res) {
            const std::optional<bj::object> body = readJsonObject(req, res, "The script must be an object.");
            if (!body)
                return;
            // When no number is found the delay stays as it was, and the answer shows the value in
            // force. Fractions are cut off: 250.9 becomes 250. The setting holds until the next
            // PUT changes it.
            if (const std::optional<double> delay = tandivo::json::numberOrNull(*body, "runDelayMs"))
                script->runDelayMs = int(*delay);
            sendJson(res, bj::object{{"runDelayMs", script->runDelayMs.load()}});
        });
}

void addAttendanceRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/payroll/attendance",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   const std::string day = req.get_param_value("date");
                   if (!dayOf(day)) {
                       sendError(res, 400, "\"date\" must be a day written yyyy-MM-dd.");
                       return;
                   }
                   const std::optional<bj::object> held =
                       store.transaction([&](StandinStore &s) { return s.record(kAttendanceDayKind, day); });
                   // A day that was never saved is answered with an empty list, not with 404.
                   const bj::value *records = held ? held->if_contains("records") : nullptr;
                   sendJson(res, records ? *records : bj::array());
               });
    routes.post("/payroll/attendance/bulk", [&store](const Caller &caller, const httplib::Request &req,
                                                     httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The day must be an object.");
        if (!body)
            return;
        const std::string day = textMember(*body, "date").value_or("");
        // Checked before the store is touched, since this text becomes the record's id.
        if (!dayOf(day)) {
            sendError(res, 400, "\"date\" must be a day written yyyy-MM-dd.");
            return;
        }
        answerRefusals(res, [&] {
            // The employee check and the replacement are one transaction, and a Refusal is thrown
            // before the put, so a bad record leaves the day as it was.
            const int64_t saved = store.transaction([&](StandinStore &s) {
                bj::array records = readAttendanceRecords(s, day, body->if_contains("records"));
                // Taken before the records are moved away below. It counts what is kept, not what
                // was sent: A, B, A answers saved 2.
                const int64_t count = int64_t(records.size());
                // The day's records replace what it held.
                s.putRecord(kAttendanceDayKind,
                            bj::object{{"id", day}, {"date", day}, {"records", std::move(records)}});
                return count;
            });
            sendJson(res, bj::object{{"date", day}, {"saved", saved}});
        });
    });
    routes.get("/payroll/attendance/summary", [&store](const Caller &caller, const httplib::Request &req,
                                                       httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<std::chrono::sys_days> from = dayOf(req.get_param_value("from"));
        const std::optional<std::chrono::sys_days> to = dayOf(req.get_param_value("to"));
        // The empty tests come first because the rest dereferences both days. Up to 366 days apart
        // is accepted, so 2024-01-01 to 2025-01-01 passes and 2025-01-02 is refused.
        if (!from || !to || *to < *from || *to - *from > std::chrono::days(366)) {
            sendError(res, 400, "\"from\" and \"to\" must be days written yyyy-MM-dd, a year apart at most.");
            return;
        }
        sendJson(res, store.transaction([&](StandinStore &s) { return attendanceSummary(s, *from, *to); }));
    });
}

} // namespace

void addPayrollRoutes(Routes &routes)
{
    // The same instance goes to the run route and the PUT, both added by addPayslipRoutes.
    auto script = std::make_shared<PayrollScript>();
    // Runs before the routes are added, so the demo data is there for the first request.
    routes.store().transaction([](StandinStore &s) { addDemoPayroll(s); });
    addEmployeeRoutes(routes);
    addPayslipRoutes(routes, script);
    addAttendanceRoutes(routes);
}

} // namespace tandivo::standin
