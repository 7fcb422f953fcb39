#pragma once

// The one field "Floor name", for a new floor or a new name of one. Save
// sends the trimmed name while the dialog stays open; it does nothing while
// the name is blank.

#include "shared/ui/dialog_frame.h"

#include <functional>

namespace tandivo::ui {
class FormField;
}

namespace tandivo::restaurant {

class FloorNameDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(QString)>;

    FloorNameDialog(QWidget *parent, const QString &title, const QString &hint, const QString &initial,
                    Send send);

private:
    Send m_send;
    ui::FormField *m_name;
};

} // namespace tandivo::restaurant
