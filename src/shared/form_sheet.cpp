/*
 * Builds the frame of an editing sheet and ties its closing to one ui::Form. Title, fields and
 * failure line scroll together, while the buttons stay below the scroll area. The form's
 * savingChanged signal locks and unlocks the ways out, and its saved signal accepts the sheet. A
 * derived class fills the column and sets the save action after this constructor has run.
 */
#include "shared/form_sheet.h"

#include "shared/icons.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo {

FormSheet::FormSheet(QWidget *context, const FormSheetText &text) : BottomSheet(context)
{
    setObjectName(text.objectName);
    setHeightFactor(0.9);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    auto *outer = new QVBoxLayout(m_body);
    outer->setSpacing(6);
    scroll->setWidget(m_body);
    addDragHandle();
    contentLayout()->addWidget(scroll, 1);

    outer->addWidget(ui::label(text.title, ui::TextRole::title, m_body, QStringLiteral("title")));
    // A layout of its own, so fields added later still land between the title and the failure
    // line.
    m_column = new QVBoxLayout;
    m_column->setSpacing(6);
    outer->addLayout(m_column);
    auto *error = ui::wrappedLabel(QString(), ui::TextRole::error, m_body, QStringLiteral("error"));
    // A hidden widget takes no room in a layout, so the fields have no gap below them until there
    // is a failure to show.
    error->hide();
    outer->addWidget(error);
    // Takes the spare height, so a short form stays at the top instead of spreading out.
    outer->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancel"), tr("Cancel"), this);
    m_save = new ui::BusyButton(text.saveName, text.saveLabel, this);
    m_save->setIcon(icons::icon(Glyph::check, 18, ui::contentColor(ui::ButtonRole::filled)));
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    contentLayout()->addLayout(actions);

    m_form = new ui::Form(this);
    m_form->setButtons(m_save);
    m_form->setFailureLine(error);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Asks the form itself, so the click does not rely only on the button having been
        // disabled.
        if (!m_form->isSaving())
            reject();
    });
    connect(m_form, &ui::Form::savingChanged, this, [this](bool saving) {
        m_cancel->setEnabled(!saving);
        // Disabling Cancel covers just that button; this covers the sheet's other ways of being
        // dismissed.
        setDismissible(!saving);
    });
    connect(m_form, &ui::Form::saved, this, &BottomSheet::accept);
}

} // namespace tandivo
