#pragma once

// "New Location" / "Edit Location": a shop or warehouse with its name, code
// and address, saved when "Save" is pressed while the dialog shows busy. A
// refused save (a code in use) or no answer keeps the dialog open with what
// was typed and the reason on its failure line.
//
// Object names: "locationDialog", "locationKind" ("locationKind_shop",
// "locationKind_warehouse"), "locationName", "locationCode",
// "locationAddress", "cancelLocation", "saveLocation".

#include "data/models/business_records.h"
#include "services/stock/stock_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

namespace tandivo::ui {
class FormField;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::stock {

class LocationDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    LocationDialog(QWidget *parent, StockService service, std::optional<Branch> existing);

    bool isNew() const { return !m_existing; }
    LocationDraft draft() const;

private:
    void applyKind();
    QCoro::Task<> save();

    StockService m_service;
    std::optional<Branch> m_existing;
    bool m_warehouse;
    ui::SegmentedControl *m_kind;
    ui::FormField *m_name;
    ui::FormField *m_code;
    ui::FormField *m_address;
};

} // namespace tandivo::stock
