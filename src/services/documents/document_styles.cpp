/*
 * Holds the style sheets as constant text and picks one by layout. A template name passes through
 * docLayoutOf to a DocLayout, and docStyle turns that into the sheet to place after the base
 * sheet. The base sets font and colour on every element directly, so children do not inherit
 * either from a styled parent, while size and weight do pass down. That is why several sheets name
 * the children of a block again when they recolour it. The base also asks for exact colours in
 * print, which the coloured backgrounds rely on.
 */
#include "services/documents/document_styles.h"

namespace tandivo::documents {

namespace {

// Text colour is set on every element, so a template that colours a block
// colours its children too ("X, X *").

const char kBase[] =
    "@page { size: A4; margin: 0; }"
    " * { font-family: Arial, Helvetica, sans-serif; color: #222; box-sizing: border-box;"
    " -webkit-print-color-adjust: exact; print-color-adjust: exact; }"
    " html, body { margin: 0; }"
    // Cloned on every printed page, so that a page after the first keeps its edge too.
    " body { font-size: 12px; padding: 8mm; -webkit-box-decoration-break: clone;"
    " box-decoration-break: clone; }"
    " table { width: 100%; border-collapse: collapse; margin-top: 10px; }"
    " thead { display: table-header-group; }"
    " th { text-align: left; padding: 7px 5px; }"
    " td { padding: 7px 5px; overflow-wrap: anywhere; word-break: break-word; }"
    " th.r, td.r { text-align: right; width: 1%; white-space: nowrap; padding-left: 14px; }"
    " tr { break-inside: avoid; page-break-inside: avoid; }"
    " .totals { width: 270px; margin-left: auto; margin-top: 14px; break-inside: avoid;"
    " page-break-inside: avoid; }"
    // An amount never wraps; a long label does.
    " .totals .row { display: flex; justify-content: space-between; gap: 12px; padding: 3px 0; }"
    " .totals .row span:last-child { white-space: nowrap; }"
    " .foot { text-align: center; margin-top: 30px; }";

// Styles the classes written by classicHeader and metaBlock. The double rule under the header, the
// shop name and the grey labels carry the look, while table and totals keep the widths of the base
// sheet. The bold and 14px of the marked total are set on the row and reach its two spans by
// inheritance.
const char kClassic[] =
    " .head { display: flex; gap: 16px; border-bottom: 3px double #714B67; padding-bottom: 12px; }"
    " .shop { font-size: 22px; font-weight: bold; color: #714B67; }"
    " .details { font-size: 11px; color: #666; margin-top: 4px; }"
    " .doc { text-align: right; }"
    " .label { font-size: 12px; color: #666; }"
    " .no { font-size: 22px; font-weight: bold; }"
    " .meta { display: flex; justify-content: space-between; margin: 18px 0 6px; gap: 24px; }"
    " .k { color: #666; font-size: 11px; margin-bottom: 2px; }"
    " .kv { min-width: 220px; }"
    " .kv .row { display: flex; justify-content: space-between; padding: 2px 0; }"
    " .kv .k { margin-right: 16px; }"
    " th { border-bottom: 2px solid #999; }"
    " td { border-bottom: 1px solid #eee; }"
    " .totals .row.g { font-weight: bold; font-size: 14px; border-top: 1px solid #999; padding-top: 6px; }"
    " .foot { font-size: 11px; color: #666; }";

// Belongs to modernHeader. White is given to the band and to everything in it, as the base colour
// would otherwise stay on the children; a later class rule with a colour, say on .shop, would
// override it, so .details and .label are dimmed by opacity. The marked total likewise colours its
// spans, not just its row. Striping counts rows within tbody, so the heading row does not shift
// it: rows 2, 4 and so on are tinted.
const char kModern[] =
    " .band { display: flex; justify-content: space-between; align-items: center; background: #714B67;"
    " padding: 16px 18px; border-radius: 8px; }"
    " .band, .band * { color: #fff; }"
    " .band-left { display: flex; gap: 14px; }"
    " .logo-chip { background: #fff; border-radius: 6px; padding: 4px 8px; }"
    " .shop { font-size: 20px; font-weight: 800; letter-spacing: .3px; }"
    " .details { font-size: 10px; opacity: .85; margin-top: 3px; }"
    " .label { font-size: 11px; opacity: .85; text-transform: uppercase; letter-spacing: 1px; }"
    " .no { font-size: 22px; font-weight: 800; }"
    " .meta { display: flex; justify-content: space-between; margin: 18px 4px 6px; gap: 24px; }"
    " .k { color: #714B67; font-weight: bold; font-size: 11px; text-transform: uppercase;"
    " letter-spacing: .5px; }"
    " .kv { min-width: 220px; }"
    " .kv .row { display: flex; justify-content: space-between; padding: 2px 0; }"
    " .kv .k { margin-right: 16px; }"
    " th { background: #f2ebf1; color: #714B67; text-transform: uppercase; font-size: 10px;"
    " letter-spacing: .5px; }"
    " tbody tr:nth-child(even) td { background: #faf7fa; }"
    " td { border-bottom: 1px solid #f0e8ef; }"
    " .totals { background: #f2ebf1; border-radius: 8px; padding: 10px 14px; }"
    " .totals .row.g { font-weight: 800; font-size: 14px; border-top: 1px solid #d8c8d5; padding-top: 6px; }"
    " .totals .row.g span { color: #714B67; }"
    " .foot { font-size: 11px; color: #714B67; font-weight: 600; }";

// Uses the same header classes as the classic sheet, so it needs the page built with no header
// flag. Its first rule has the same weight as the base rule for all elements and wins only by
// coming later; placed before the base sheet, text would return to #222. The #555 labels are class
// rules, which outweigh both.
const char kMinimal[] =
    " * { color: #111; }"
    " .head { display: flex; gap: 16px; border-bottom: 1px solid #111; padding-bottom: 14px; }"
    " .shop { font-size: 18px; font-weight: 600; letter-spacing: 2px; text-transform: uppercase; }"
    " .details { font-size: 10px; color: #555; margin-top: 5px; letter-spacing: .5px; }"
    " .label { font-size: 10px; color: #555; text-transform: uppercase; letter-spacing: 2px; }"
    " .no { font-size: 20px; font-weight: 600; }"
    " .meta { display: flex; justify-content: space-between; margin: 22px 0 8px; gap: 24px; }"
    " .k { font-size: 9px; color: #555; text-transform: uppercase; letter-spacing: 2px; margin-bottom: 3px; }"
    " .kv { min-width: 220px; }"
    " .kv .row { display: flex; justify-content: space-between; padding: 2px 0; }"
    " .kv .k { margin-right: 16px; }"
    " th { border-top: 1px solid #111; border-bottom: 1px solid #111; font-size: 10px;"
    " text-transform: uppercase; letter-spacing: 1.5px; font-weight: 600; }"
    " td { border-bottom: 1px solid #e5e5e5; }"
    " .totals .row.g { font-weight: 700; font-size: 14px; border-top: 1px solid #111; padding-top: 7px; }"
    " .foot { font-size: 10px; color: #555; letter-spacing: 1px; }";

// Belongs to professionalHeader. Party lines are bold through ".party div", which outweighs a
// plain ".k", so the label needs ".party .k" to get back to normal weight. Table cells set 8px at
// the sides, but right-aligned ones keep 14px on the left, because the base rule for "th.r, td.r"
// is more specific. Rows of the details block are not flex here: the value follows its label after
// a 28px margin.
const char kProfessional[] =
    " .prohead { display: flex; justify-content: space-between; gap: 24px; margin-bottom: 6px; }"
    " .prohead img { max-height: 74px; max-width: 190px; }"
    " .pro-right { text-align: right; }"
    " .pro-title { font-size: 40px; font-weight: 800; letter-spacing: 1px; color: #363b8f;"
    " text-transform: uppercase; line-height: 1; }"
    " .pro-shop { font-weight: bold; font-size: 14px; margin-top: 12px; }"
    " .pro-details { font-size: 11px; color: #333; margin-top: 3px; line-height: 1.55; }"
    " .meta { display: flex; justify-content: space-between; margin: 22px 0 6px; gap: 24px;"
    " border-top: 1px solid #eee; padding-top: 14px; }"
    " .party div { font-weight: bold; }"
    " .party .k { color: #9a9a9a; font-size: 11px; letter-spacing: 1px; text-transform: uppercase;"
    " font-weight: normal; }"
    " .kv { min-width: 290px; }"
    " .kv .row { padding: 3px 0; }"
    " .kv .k { color: #444; font-weight: bold; margin-right: 28px; }"
    " th { background: #363b8f; color: #fff; padding: 11px 8px; font-size: 12px; }"
    " td { border-bottom: 1px solid #eee; padding: 11px 8px; }"
    " td:first-child { font-weight: bold; }"
    " .totals { width: 300px; }"
    " .totals .row { padding: 5px 0; }"
    " .totals .row.g { font-weight: bold; font-size: 14px; border-top: 2px solid #363b8f; padding-top: 8px; }"
    " .foot { font-size: 11px; color: #666; }";

// Belongs to notebookHeader. The ruled paper is a gradient repeating every 28px, 27px of
// background and 1px of line, and the table's half-transparent white lets it show through. The
// handwriting font is listed for the banner and its children, since the base font sits on every
// element. Label colours depend on weight: ".kv .row span" beats ".kv .k", so the blue label needs
// ".kv .row .k", and ".party .k" does the same against ".party div". In the marked total only the
// last span, the amount, gets the rounded frame.
const char kNotebook[] =
    " body { background: repeating-linear-gradient(#eef5fc 0, #eef5fc 27px, #bcdcf5 27px, #bcdcf5 28px); }"
    " .shop, .note-banner, .note-banner *, .k, th, .foot {"
    " font-family: 'Segoe Print', 'Bradley Hand', 'Comic Sans MS', cursive; }"
    " .notehead { display: flex; justify-content: space-between; gap: 24px; }"
    " .notehead img { max-height: 60px; max-width: 170px; }"
    " .shop { font-size: 22px; font-weight: bold; color: #1c3d5a; letter-spacing: 1px; }"
    " .details { font-size: 11px; color: #2f6fb0; font-weight: 600; margin-top: 6px; line-height: 1.55; }"
    " .note-banner { background: #7fb2dd; padding: 16px 26px; border-radius: 4px 20px 6px 22px;"
    " transform: rotate(-1.5deg); box-shadow: 0 3px 7px rgba(0, 0, 0, .18); text-align: center;"
    " align-self: center; }"
    " .note-banner, .note-banner * { color: #10314e; }"
    " .note-doc { font-size: 15px; letter-spacing: 2px; text-transform: uppercase; }"
    " .note-no { font-size: 16px; font-weight: bold; letter-spacing: 1px; }"
    " .meta { display: flex; justify-content: space-between; margin: 40px 0 12px; gap: 24px; }"
    " .k { color: #4a86c5; font-size: 14px; letter-spacing: 2px; text-transform: uppercase;"
    " margin-bottom: 4px; }"
    " .party div { color: #333; font-weight: 600; }"
    " .party .k { color: #4a86c5; font-weight: normal; }"
    " .kv { min-width: 240px; }"
    " .kv .row span { color: #333; }"
    " .kv .row .k { color: #4a86c5; margin-right: 24px; }"
    " table { border: 1px solid #7fb2dd; background: rgba(255, 255, 255, .55); }"
    " th { color: #4a86c5; font-size: 14px; letter-spacing: 1px; text-transform: uppercase;"
    " border: 1px solid #7fb2dd; padding: 9px 8px; }"
    " td { color: #2f6fb0; font-weight: 600; border: 1px solid #cfe3f5; padding: 9px 8px; }"
    " .totals { width: 330px; }"
    " .totals .row { padding: 5px 0; align-items: center; }"
    " .totals .row.g span { font-weight: bold; font-size: 15px; }"
    " .totals .row.g span:last-child { border: 2px solid #1a1a1a; border-radius: 999px; padding: 9px 18px; }"
    " .foot { color: #4a86c5; font-size: 12px; }";

// Belongs to statementHeader, so it has no rules for the party and details block, which is not
// written with that header. The columns of the head share the width equally, except the right one:
// ".st-head > .st-right" outweighs ".st-head > div" and fixes it at 210px. The table's top margin
// is cleared because the head already leaves 46px below it. The marked total is set apart by its
// 24px size instead of a line or bold type.
const char kStatement[] =
    " * { color: #111; }"
    " body { font-size: 13px; }"
    " .st-title { font-size: 62px; font-weight: 700; letter-spacing: 1px; line-height: 1; margin-bottom: "
    "34px; }"
    " .st-head { display: flex; gap: 20px; margin-bottom: 46px; }"
    " .st-head > div { flex: 1; }"
    " .st-head > .st-right { flex: 0 0 210px; text-align: left; }"
    " .st-k { font-size: 21px; font-weight: 400; letter-spacing: .5px; text-transform: uppercase;"
    " margin-bottom: 6px; }"
    " .st-v { font-size: 13px; line-height: 1.45; }"
    " .st-sub { font-size: 13px; line-height: 1.45; color: #444; }"
    " .st-m { font-size: 12px; letter-spacing: .5px; text-transform: uppercase; color: #666; margin-top: "
    "12px; }"
    " table { margin-top: 0; }"
    " th { background: none; font-size: 21px; font-weight: 400; letter-spacing: .5px;"
    " text-transform: uppercase; padding: 0 6px 14px; border: none; }"
    " td { font-size: 13px; padding: 9px 6px; border: none; }"
    " .totals { width: 300px; margin-top: 26px; }"
    " .totals .row { padding: 3px 0; font-size: 13px; }"
    " .totals .row.g { font-size: 24px; font-weight: 400; border: none; margin-top: 4px; }"
    " .foot { margin-top: 56px; font-size: 12px; color: #555; text-align: left; }";

} // namespace

// A new template needs its name here, a value in DocLayout and a case in docStyle. Without the
// name it silently gets the classic sheet.
DocLayout docLayoutOf(const QString &docTemplate)
{
    if (docTemplate == QLatin1String("modern"))
        return DocLayout::modern;
    if (docTemplate == QLatin1String("minimal"))
        return DocLayout::minimal;
    if (docTemplate == QLatin1String("professional"))
        return DocLayout::professional;
    if (docTemplate == QLatin1String("notebook"))
        return DocLayout::notebook;
    if (docTemplate == QLatin1String("statement"))
        return DocLayout::statement;
    // The name "classic" is not tested above either; it arrives here like an unknown one.
    return DocLayout::classic;
}

// A view of constant text that lasts as long as the program, so nothing is copied. Bytes are read
// as Latin-1, one character each, so the sheets should stay plain ASCII; a UTF-8 sign would come
// out as several characters.
QLatin1String baseDocStyle()
{
    return QLatin1String(kBase);
}

QLatin1String docStyle(DocLayout layout)
{
    // There is no default, so compilers that check switches over enums can warn when a new layout
    // has no case.
    switch (layout) {
    case DocLayout::modern:
        return QLatin1String(kModern);
    case DocLayout::minimal:
        return QLatin1String(kMinimal);
    case DocLayout::professional:
        return QLatin1String(kProfessional);
    case DocLayout::notebook:
        return QLatin1String(kNotebook);
    case DocLayout::statement:
        return QLatin1String(kStatement);
    // Leaves the switch for the shared return below, which also serves a value outside the enum.
    case DocLayout::classic:
        break;
    }
    return QLatin1String(kClassic);
}

} // namespace tandivo::documents
