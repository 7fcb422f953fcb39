#pragma once

// One reading of the stand-in's own documents by the business's days
// (local_days.h), taken from one consistent view of its store: what the
// cash figures, the shift's figures, the books and the reports compute
// from, so that they agree with what the till sold.
//
//     StoreReader snapshot(store.file());
//     const DocumentReading day = readDocuments(snapshot, {.days = {"2026-03-05", "2026-03-05"}});
//     const Amounts takings = day.total(EventKind::sale);   // by currency, never added across
//     for (const DocumentEvent &e : day.events()) ...       // by day, then as recorded
//
// Each document is one event, on the local day it was recorded:
// - sale: an invoice or lay-by (the till's sales and the editor's), its lines
//   with what each cost when sold, and its tenders: what was paid when it was
//   made (payments made later are customer payments of their own);
// - quotation: priced, but nothing moved;
// - refund: money given back against an invoice, its lines back in stock;
// - customerPayment: money paid against a sales document's balance;
// - goodsReceipt: goods received from a supplier, the bill they leave and what
//   was paid on delivery; a corrected receipt's reversal reads as a receipt of
//   negative quantities and amounts on the day of the correction;
// - supplierReturn: goods sent back against a receipt, and their credit;
// - supplierPayment: money paid to a supplier against a bill, or a deposit on
//   an order;
// - cashIn, cashOut: money into or out of a cash book;
// - transfer: money moved between two cash books. The stand-in keeps a move
//   twice (the "TRANSFER" entry and its arrival, "transferOfId") so that each
//   book shows it; it reads once, as neither income nor expense.
// Cancelled and corrected sales documents are left out (a correction is read
// in place of the document it corrects), and so are records without a
// readable date. Money keeps its document's currency: sums are by currency.

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tandivo::standin {

class StandinStore;
class StoreReader;

enum class EventKind {
    sale,
    quotation,
    refund,
    customerPayment,
    goodsReceipt,
    supplierReturn,
    supplierPayment,
    cashIn,
    cashOut,
    transfer,
};
// "sale", "customerPayment", ...: for messages and tests.
std::string_view kindName(EventKind kind);

struct Named
{
    std::string id;
    std::string name;
};

struct EventLine
{
    std::string productId;
    std::string variantId;   // "" when none
    std::string sku;         // the product's, "" when it is gone
    std::string description; // as the document wrote it, else the product's name
    std::string category;    // the product's category name, "" when none
    double quantity = 0;
    // Sales and refunds: the price of one before discount and tax; receipts
    // and returns: the cost of one, in the document's currency.
    double unitPrice = 0;
    double discountPct = 0;
    double taxRate = 0;
    double net = 0; // after discount, before tax
    double tax = 0;
    // Sales and refunds: what one cost when it was sold, in the business
    // currency; none when no cost price was known then.
    std::optional<double> unitCost;
};

struct Tender
{
    std::string method; // as the document names it ("cash", "card", "Mobile Money"); "" when not said
    double amount = 0;
};

// What only cash entries and transfers have.
struct CashSide
{
    Named book;   // the book the money came into, or left
    Named toBook; // a transfer's other book
    Named category;
    Named subCategory;
    std::string mode; // "cash", "mobile_money", "bank", ...
    std::string note;
    std::string reversesId; // an entry that turns round a corrected one
};

struct DocumentEvent
{
    EventKind kind = EventKind::sale;
    std::string id;     // the record's (a transfer: the entry the money left by)
    std::string number; // "INV-1001", "PUR-0007": its own, or the document a payment or return is against
    std::string type; // as kept: "INVOICE", "LAYBY", "REFUND", "RECEIVED", "REVERSAL", "IN", "TRANSFER", ...
    std::string day;  // the business's day, yyyy-MM-dd
    std::optional<int64_t> at; // when it was recorded, seconds since the epoch; none for a bare day
    std::string currency;      // always a code: the business's where the document names none
    double fxRate = 1;         // units of the business currency for one of `currency`
    double net = 0;            // before tax (sales and refunds; the goods' total of receipts)
    double tax = 0;
    double total = 0; // the event's money
    // Still owed on it now: by the customer on a sale, to the supplier on a receipt.
    double due = 0;
    // A receipt's carriage, in its currency: part of what the goods cost,
    // not owed to the supplier (negative on a reversal).
    double carriage = 0;
    std::vector<EventLine> lines;
    // Money that changed hands with it: a sale's payments when it was made, a
    // refund's money back, a payment, what was paid on delivery, a cash entry.
    std::vector<Tender> tenders;
    Named party; // the customer or supplier; of a cash entry the party typed, without an id
    Named user;  // who recorded it
    std::string branchId;
    std::string shiftId; // the till shift a sale was made in
    // The document it is against: a refund's invoice, a payment's document or
    // bill, a return's receipt, a reversal's receipt.
    std::string ofId;
    std::string reference;
    bool deposit = false; // a supplier payment on an order not yet received
    CashSide cash;
    // The records it was read from beside its own (recordKeyOf), for the kept
    // reading: a product, a customer, the document a payment is against, ...
    std::vector<uint64_t> readFrom;
};

// The kind of record an event is read from: "sales_order", "payment", ...
std::string_view recordKindOf(EventKind kind);
// A short key of a record, for telling records apart.
uint64_t recordKeyOf(std::string_view kind, std::string_view id);

// Money by currency: amounts of different currencies are never added together.
class Amounts
{
public:
    void add(const std::string &currency, double amount);
    Amounts &operator+=(const Amounts &other);
    // 0 when nothing of that currency was added.
    double of(std::string_view currency) const;
    bool empty() const { return m_byCurrency.empty(); }
    const std::map<std::string, double, std::less<>> &byCurrency() const { return m_byCurrency; }

private:
    std::map<std::string, double, std::less<>> m_byCurrency;
};

// Business days from and to, both included, written yyyy-MM-dd; an empty end is open.
struct DayRange
{
    std::string from;
    std::string to;
    bool holds(std::string_view day) const;
};

struct ReadingAsk
{
    DayRange days;
    std::vector<EventKind> kinds; // every kind when empty
};

// The events of a reading, day by day: each day's events are kept together
// (and may be shared with the kept reading, kept_reading.h), in the reading's
// order. Only the kinds the reading was asked for are seen.
class EventList
{
public:
    using Day = std::vector<DocumentEvent>;

    EventList() = default;
    EventList(std::vector<std::shared_ptr<const Day>> days, uint32_t kinds);

    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DocumentEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const DocumentEvent *;
        using reference = const DocumentEvent &;

        iterator() = default;
        reference operator*() const { return (*m_list->m_days[m_day])[m_at]; }
        pointer operator->() const { return &**this; }
        iterator &operator++();
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator &other) const { return m_day == other.m_day && m_at == other.m_at; }

    private:
        friend class EventList;
        iterator(const EventList *list, size_t day, size_t at);
        void skipUnwanted();
        const EventList *m_list = nullptr;
        size_t m_day = 0;
        size_t m_at = 0;
    };

    iterator begin() const { return iterator(this, 0, 0); }
    iterator end() const { return iterator(this, m_days.size(), 0); }
    bool empty() const { return begin() == end(); }
    size_t size() const;
    const DocumentEvent &front() const { return *begin(); }

private:
    bool wanted(const DocumentEvent &e) const { return (m_kinds >> unsigned(e.kind)) & 1u; }
    std::vector<std::shared_ptr<const Day>> m_days;
    uint32_t m_kinds = ~0u;
};

// The bit of each kind the list shows; every kind when `kinds` is empty.
uint32_t kindMask(const std::vector<EventKind> &kinds);

class DocumentReading
{
public:
    // A fresh reading's events, in any order: put in the reading's order.
    DocumentReading(std::string businessCurrency, std::vector<DocumentEvent> events);
    // Days already in the reading's order, the days in order; only `kinds` (kindMask) are seen.
    DocumentReading(std::string businessCurrency, std::vector<std::shared_ptr<const EventList::Day>> days,
                    uint32_t kinds);

    const std::string &businessCurrency() const { return m_businessCurrency; }
    // By day; within a day bare-day entries first, then by the time recorded,
    // then as stored.
    const EventList &events() const { return m_events; }
    EventList onDay(std::string_view day) const;

    // `amount` of the events `keep` takes, by each event's currency.
    Amounts sum(const std::function<bool(const DocumentEvent &)> &keep,
                const std::function<double(const DocumentEvent &)> &amount) const;
    // The totals of the events of one kind.
    Amounts total(EventKind kind) const;
    // The tenders of the events of one kind, by method.
    std::map<std::string, Amounts> tendersByMethod(EventKind kind) const;

private:
    std::string m_businessCurrency;
    std::vector<std::shared_ptr<const EventList::Day>> m_days;
    uint32_t m_kinds = ~0u;
    EventList m_events;
};

// The order of the reading within a day: bare-day entries first, then by the time recorded.
bool readsBefore(const DocumentEvent &a, const DocumentEvent &b);

// The events of the chosen records alone (a record that makes none, or is
// gone, adds none), read inside one of the store's transactions, in no order.
std::vector<DocumentEvent> readRecords(StandinStore &store, const std::set<RecordRef> &chosen);

// Reads inside one of the store's transactions (with what it wrote so far),
// or from a snapshot on a connection of its own that holds no lock however
// long the reading takes.
DocumentReading readDocuments(StandinStore &store, const ReadingAsk &ask = {});
DocumentReading readDocuments(StoreReader &snapshot, const ReadingAsk &ask = {});

// The business currency the settings name: "GHS" when they name none.
std::string businessCurrencyOf(const boost::json::object &settings);

// Where a reading comes from: the kept reading (kept_reading.h), or a fresh
// one of a snapshot. Both read by the same rules.
using ReadingOf = std::function<DocumentReading(const ReadingAsk &)>;
ReadingOf freshReadingOf(StoreReader &snapshot);

// Whether a tender's method is cash, however it is written ("cash", "Cash").
bool isCashMethod(std::string_view method);

} // namespace tandivo::standin
