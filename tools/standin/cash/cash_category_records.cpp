// Cash categories: "/cash/categories" lists the top-level ones with their
// children (of every book, plus those made for the book named by "bookId"),
// makes one (a sub-category under a top-level parent), PUT changes a name
// and kind, DELETE removes one, or closes it when entries use it, and
// "/cash/categories/seed" adds the starter set. Closed ones are not listed.
#include "cash_books.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <set>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// One top-level category to seed. Its children have no kind of their own and are stored with the
// parent's.
struct Starter
{
    const char *name;
    const char *kind;
    std::vector<const char *> children;
};

const std::vector<Starter> &starterSet()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<Starter> set{
        {"Sales", "IN", {}},
        {"Other income", "IN", {}},
        {"Transport", "OUT", {"Fuel", "Fares"}},
        {"Utilities", "OUT", {"Electricity", "Water", "Internet"}},
        {"Rent", "OUT", {}},
        {"Wages", "OUT", {}},
        {"Supplies", "OUT", {}},
        {"Bank charges", "OUT", {}},
    };
    return set;
}

// The comparison is exact, so "in" or "Out" is refused.
bool validKind(const std::string &kind)
{
    return kind == "IN" || kind == "OUT" || kind == "BOTH";
}

bool isClosed(const bj::object &c)
{
    return tandivo::json::flagIfTrue(c, "archived");
}

// Builds the two-level tree from a single read of the records: the outer loop picks the top-level
// categories and the inner one goes through the same array for their children.
bj::array listed(StandinStore &s, const std::string &bookId)
{
    const bj::array all = s.records(kCashCategoryKind);
    const auto shown = [&](const bj::object &c) {
        // A category made for no particular book has a null "bookId". It reads as "" here and is
        // shown whichever book is asked for.
        const std::string book = textMember(c, "bookId").value_or("");
        // Without a book asked for, every category (the categories screen).
        return !isClosed(c) && (bookId.empty() || book.empty() || book == bookId);
    };
    bj::array out;
    for (const bj::value &v : all) {
        const bj::object &c = v.as_object();
        // Children are reached only through a parent that is shown, so closing a parent also hides
        // the ones under it.
        if (textMember(c, "parentId") || !shown(c))
            continue;
        bj::object top = c;
        bj::array children;
        // A child has to pass the filter itself too. One made for another book is left out even
        // when its parent belongs to all books.
        for (const bj::value &w : all)
            if (textMember(w.as_object(), "parentId").value_or("") == textMember(c, "id").value_or("") &&
                shown(w.as_object()))
                children.push_back(w);
        // The list is set even when it is empty, so clients always find "children". It goes into a
        // copy, and the stored record never carries it.
        top["children"] = std::move(children);
        out.push_back(std::move(top));
    }
    return out;
}

// Each call makes a new id. The parent and the book come in as JSON values so that null can stand
// for "none", and the members are present either way.
bj::object category(std::string name, std::string kind, bj::value parentId, bj::value bookId)
{
    return bj::object{{"id", newRecordId("ccat-")}, {"name", std::move(name)},    {"kind", std::move(kind)},
                      {"parentId", std::move(parentId)}, {"bookId", std::move(bookId)}, {"archived", false}};
}

// How many entries are filed under any of these categories.
size_t entriesUsing(StandinStore &s, const std::set<std::string> &ids)
{
    size_t n = 0;
    for (const bj::value &v : s.records(kCashEntryKind)) {
        const bj::object &e = v.as_object();
        // One condition covers both members, so an entry filed under Transport and Fuel counts
        // once even when both ids are in the set.
        if (ids.count(textMember(e, "categoryId").value_or("")) || ids.count(textMember(e, "subCategoryId").value_or("")))
            ++n;
    }
    return n;
}

} // namespace

void addCashCategoryRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/cash/categories",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::string bookId = req.get_param_value("bookId");
                   sendJson(res, store.transaction([&](StandinStore &s) { return listed(s, bookId); }));
               });
    routes.post("/cash/categories",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (!keepsTheCash(caller, res))
                        return;
                    const std::optional<bj::object> body = readJsonObject(req, res, "The category must be an object.");
                    if (!body)
                        return;
                    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
                    // A category without a kind is usable for money in and out alike.
                    const std::string kind = textMember(*body, "kind").value_or("BOTH");
                    if (name.empty()) {
                        sendError(res, 400, "Give it a name.");
                        return;
                    }
                    if (!validKind(kind)) {
                        sendError(res, 400, "\"kind\" must be IN, OUT or BOTH.");
                        return;
                    }
                    const std::optional<std::string> parentId = textMember(*body, "parentId");
                    const std::optional<std::string> bookId = textMember(*body, "bookId");
                    // Gives the reason for a refusal, or nothing once the category is stored. The
                    // 201 answer is sent inside the transaction, so afterwards only a refusal is
                    // left to send.
                    const std::optional<std::string> why = store.transaction([&](StandinStore &s) -> std::optional<std::string> {
                        if (parentId) {
                            const std::optional<bj::object> parent = s.record(kCashCategoryKind, *parentId);
                            // Refusing a parent that has a parent itself keeps the tree at two
                            // levels, which is all that listed() shows. A closed parent would hide
                            // the new child from the start.
                            if (!parent || isClosed(*parent) || textMember(*parent, "parentId"))
                                return "A sub-category goes under an open top-level category.";
                        }
                        if (bookId && !s.record(kCashBookKind, *bookId))
                            return "Unknown cash book.";
                        bj::object made = category(name, kind, parentId ? bj::value(*parentId) : bj::value(nullptr),
                                                   bookId ? bj::value(*bookId) : bj::value(nullptr));
                        s.putRecord(kCashCategoryKind, made);
                        sendJson(res, made, 201);
                        return std::nullopt;
                    });
                    if (why)
                        sendError(res, 400, *why);
                });
    routes.put(R"(/cash/categories/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::optional<bj::object> body = readJsonObject(req, res, "The category must be an object.");
                   if (!body)
                       return;
                   const std::string name = trimmedText(textMember(*body, "name").value_or(""));
                   // The default applies to changes as well, so a body with only a name sets the
                   // kind to BOTH, whatever was stored before.
                   const std::string kind = textMember(*body, "kind").value_or("BOTH");
                   if (name.empty() || !validKind(kind)) {
                       // When both members are wrong, the complaint about the name wins.
                       sendError(res, 400, name.empty() ? "Give it a name." : "\"kind\" must be IN, OUT or BOTH.");
                       return;
                   }
                   const std::string id = req.matches[1].str();
                   const bool found = store.transaction([&](StandinStore &s) {
                       std::optional<bj::object> c = s.record(kCashCategoryKind, id);
                       if (!c || isClosed(*c))
                           return false;
                       (*c)["name"] = name;
                       (*c)["kind"] = kind;
                       // Only the name and kind differ from the stored record. The parent and book
                       // stay, and the children keep the kind they were made with.
                       s.putRecord(kCashCategoryKind, *c);
                       return true;
                   });
                   if (found)
                       sendJson(res, bj::object{{"id", id}});
                   else
                       sendError(res, 404, "Not found.");
               });
    routes.del(R"(/cash/categories/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::string id = req.matches[1].str();
                   const std::optional<bj::object> answer =
                       store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                           std::optional<bj::object> c = s.record(kCashCategoryKind, id);
                           if (!c || isClosed(*c))
                               return std::nullopt;
                           // The category and its children are dealt with together, so no child is
                           // left pointing at a removed parent. Children closed earlier are
                           // included. For a sub-category the family is just itself.
                           std::vector<bj::object> family{*c};
                           for (const bj::value &v : s.records(kCashCategoryKind))
                               if (textMember(v.as_object(), "parentId").value_or("") == id)
                                   family.push_back(v.as_object());
                           std::set<std::string> ids;
                           for (const bj::object &member : family)
                               ids.insert(textMember(member, "id").value_or(""));
                           // One count decides for the whole family. With a single entry under
                           // Fuel, deleting Transport archives Transport, Fuel and Fares alike;
                           // with no entries, all three are removed.
                           const size_t used = entriesUsing(s, ids);
                           for (bj::object &member : family) {
                               if (used == 0) {
                                   s.removeRecord(kCashCategoryKind, textMember(member, "id").value_or(""));
                               } else {
                                   member["archived"] = true;
                                   s.putRecord(kCashCategoryKind, member);
                               }
                           }
                           // "archived" false means the records were deleted, and "entries" tells
                           // how many kept them from it.
                           return bj::object{{"archived", used > 0}, {"entries", used}};
                       });
                   if (answer)
                       sendJson(res, *answer);
                   else
                       sendError(res, 404, "Not found.");
               });
    routes.post("/cash/categories/seed",
                [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                    if (!keepsTheCash(caller, res))
                        return;
                    const size_t created = store.transaction([](StandinStore &s) {
                        size_t made = 0;
                        // The list has only open top-level categories, so a starter that was
                        // closed earlier counts as missing and is added again under a new id.
                        const bj::array existing = listed(s, "");
                        for (const Starter &starter : starterSet()) {
                            bool present = false;
                            // Only names are compared. A category of the same name stands in for
                            // the starter whatever its kind or book, and the starter's children
                            // are then skipped too: an existing Transport without Fares does not
                            // gain it.
                            for (const bj::value &v : existing)
                                present = present || sameText(textMember(v.as_object(), "name").value_or(""), starter.name);
                            if (present)
                                continue;
                            // Kept in a variable because the children below need the id generated
                            // for it.
                            const bj::object top = category(starter.name, starter.kind, nullptr, nullptr);
                            s.putRecord(kCashCategoryKind, top);
                            ++made;
                            for (const char *child : starter.children) {
                                s.putRecord(kCashCategoryKind, category(child, starter.kind, top.at("id"), nullptr));
                                ++made;
                            }
                        }
                        return made;
                    });
                    // Counts parents and children together: with no categories yet, 8 top-level
                    // and 5 under them make 13. Running it again straight away adds none.
                    sendJson(res, bj::object{{"created", created}});
                });
}

} // namespace tandivo::standin
