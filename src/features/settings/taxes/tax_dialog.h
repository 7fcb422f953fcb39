#pragma once

// The dialog that makes or changes a sales tax. Save sends it while the
// dialog stays open: a blank name or a rate that is no number of zero or
// more, or a refused save, is said on its failure line and what was typed
// stays.

#include "services/settings/taxes_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QCheckBox;
class QLineEdit;

namespace tandivo::settings {

class TaxDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `tax` none: a new one.
    TaxDialog(QWidget *parent, TaxesService service, std::optional<Tax> tax = std::nullopt);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *rateEdit() const { return m_rate; }
    QCheckBox *defaultBox() const { return m_default; }

private:
    std::optional<TaxEntry> entry() const;

    TaxesService m_service;
    std::optional<QString> m_id;
    QLineEdit *m_name;
    QLineEdit *m_rate;
    QCheckBox *m_default;
};

} // namespace tandivo::settings
