#pragma once

// The dialog that adds a user or changes one: name, e-mail, password (only
// sent when typed), "Role / position" by business type, the rights and the
// discount cap a cashier's entry allows, the assigned branch, and for an
// existing user whether the account may sign in. Save checks every shown
// field, then sends while the dialog stays open; a refused save shows in the
// red snack bar and keeps what was typed.

#include "services/settings/users_draft.h"
#include "services/settings/users_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::settings {

class UsersDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `user` none: a new one.
    UsersDialog(QWidget *parent, UsersService service, QList<PositionOption> options, QList<Branch> branches,
                std::optional<AppUser> user = std::nullopt);

    // What a save sends now.
    boost::json::object sentBody() const;

private:
    void buildIdentity(QWidget *content, QVBoxLayout *column);
    void buildPosition(QWidget *content, QVBoxLayout *column, int start);
    void buildRights(QVBoxLayout *column);
    void buildCap(QWidget *content, QVBoxLayout *column);
    void buildBranch(QWidget *content, QVBoxLayout *column, const QList<Branch> &branches);
    void buildActive(QVBoxLayout *column);
    void buildScroll(QWidget *parent, QWidget *content);
    void buildButtons();
    void choose(int option);
    void updateShown();
    bool validate();
    QWidget *switchWithNote(QCheckBox *box, const QString &note);

    UsersService m_service;
    QList<PositionOption> m_options;
    std::optional<QString> m_id;
    UserDraft m_draft;
    ui::FormField *m_name;
    ui::FormField *m_email;
    ui::FormField *m_password;
    ui::FormField *m_position;
    QComboBox *m_positions;
    QCheckBox *m_print;
    QWidget *m_printRow;
    QCheckBox *m_refund;
    QWidget *m_refundRow;
    QCheckBox *m_stock;
    QWidget *m_stockRow;
    ui::FormField *m_cap;
    QComboBox *m_branch = nullptr;
    QCheckBox *m_active = nullptr;
    QScrollArea *m_scroll = nullptr;
};

} // namespace tandivo::settings
