/*
 * Puts a caption, a helper line and an error line around one input widget and reads that input as
 * text, whatever its kind. The kinds are told apart by qobject_cast, both for the change signals
 * to watch and for the way to read the value. A change runs through noteChange(), which drops a
 * shown error before emitting valueChanged(). validate() passes the first failure found by check()
 * to setError(), the one place that stores the error and switches the lines.
 */
#include "shared/ui/form_field.h"

#include "shared/ui/labels.h"

#include "core/format.h"
#include "shared/ui/number_field.h"
#include "shared/ui/roles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QValidator>

namespace tandivo::ui {

namespace {

// A line holds no control characters: a NUL or BEL pasted into a name is
// taken out as it comes, so that what is saved is what shows.
class NoControls : public QValidator
{
public:
    using QValidator::QValidator;

    // Mends the text instead of refusing it, so typing is not blocked. The cursor moves back by
    // the number of characters taken out: at 6 with 2 removed it lands on 4, and at 1 with 3
    // removed it stops at 0. The position is worked out first, as it needs the old length of the
    // input.
    State validate(QString &input, int &pos) const override
    {
        const QString clean = format::cleanName(input);
        if (clean.size() != input.size()) {
            pos = std::max(0, int(pos - (input.size() - clean.size())));
            input = clean;
        }
        return Acceptable;
    }
};

} // namespace

FormField::FormField(const QString &name, const QString &label, QWidget *parent)
    : FormField(new QLineEdit, name, label, parent)
{}

FormField::FormField(QWidget *input, const QString &name, const QString &label, QWidget *parent)
    : QWidget(parent), m_name(name), m_caption(label), m_input(input),
      m_label(ui::label(label, TextRole::label, this, name + QStringLiteral("Label"))),
      m_helper(wrappedLabel(QString(), TextRole::helper, this, name + QStringLiteral("Helper"))),
      m_errorLine(wrappedLabel(QString(), TextRole::error, this, name + QStringLiteral("Error")))
{
    setObjectName(name + QStringLiteral("Field"));
    if (m_input->objectName().isEmpty())
        m_input->setObjectName(name);
    m_input->setParent(this);
    if (qobject_cast<QLineEdit *>(m_input) || qobject_cast<QComboBox *>(m_input))
        m_input->setMinimumHeight(40);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_label->setWordWrap(true);
    m_label->setBuddy(m_input);
    updateCaption();
    layout->addWidget(m_label);
    layout->addWidget(m_input);
    layout->addWidget(m_helper);
    layout->addWidget(m_errorLine);
    // Both lines start hidden, so they take no room until setHelper() or setError() has text for
    // them.
    m_helper->hide();
    m_errorLine->hide();
    // Focus given to the field lands in its input; Form relies on this when it calls setFocus() on
    // the first failing field.
    setFocusProxy(m_input);
    watchInput();
}

FormField::~FormField()
{
    // Going, the field hides, and its input, if focused, loses the focus and
    // reports editing finished: this half-gone field must not hear of it.
    m_input->disconnect(this);
}

void FormField::watchInput()
{
    const auto changed = [this] { noteChange(); };
    if (auto *e = qobject_cast<QLineEdit *>(m_input)) {
        // A validator the input brought along is kept, and a NumberField is left to its own
        // checks.
        if (!e->validator() && !qobject_cast<NumberField *>(e))
            e->setValidator(new NoControls(e));
        connect(e, &QLineEdit::textChanged, this, changed);
        if (auto *n = qobject_cast<NumberField *>(e)) {
            // A number that does not read is named as soon as the user leaves it.
            connect(n, &QLineEdit::editingFinished, this, [this, n] {
                // When the number reads well nothing is cleared here, so an error set from
                // elsewhere, such as one from the service, survives leaving the field.
                if (const std::optional<QString> p = n->problem())
                    setError(*p);
            });
        }
    } else if (auto *c = qobject_cast<QComboBox *>(m_input)) {
        // Choosing an item and typing in an editable drop-down have separate signals. One choice
        // can fire both, so listeners must bear valueChanged() coming twice for one change.
        connect(c, &QComboBox::currentIndexChanged, this, changed);
        connect(c, &QComboBox::editTextChanged, this, changed);
    } else if (auto *b = qobject_cast<QAbstractButton *>(m_input)) {
        connect(b, &QAbstractButton::toggled, this, changed);
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(m_input)) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, changed);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(m_input)) {
        connect(t, &QPlainTextEdit::textChanged, this, changed);
    }
}

QLineEdit *FormField::edit() const
{
    return qobject_cast<QLineEdit *>(m_input);
}

QString FormField::value() const
{
    // A reader wins over the kinds known below, so it can also replace the usual value of a line
    // edit or drop-down.
    if (m_reader)
        return m_reader();
    // Must come before the QLineEdit test, which a NumberField passes too: the text as typed would
    // be returned instead of the canonical one.
    if (auto *n = qobject_cast<NumberField *>(m_input))
        return n->canonicalText();
    if (auto *e = qobject_cast<QLineEdit *>(m_input))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(m_input)) {
        const QVariant data = c->currentData();
        // Valid data may still be empty: an item shown as "None" with the data "" gives "", not
        // "None".
        return data.isValid() ? data.toString() : c->currentText();
    }
    if (auto *b = qobject_cast<QAbstractButton *>(m_input))
        return b->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    // The display format decides: one with hours or minutes gives date and time, a date-only one
    // gives just the date, so a time part the user does not see cannot make a form dirty.
    if (auto *d = qobject_cast<QDateTimeEdit *>(m_input))
        return d->displayedSections() & QDateTimeEdit::TimeSections_Mask ? d->dateTime().toString(Qt::ISODate)
                                                                         : d->date().toString(Qt::ISODate);
    if (auto *t = qobject_cast<QPlainTextEdit *>(m_input))
        return t->toPlainText();
    return QString();
}

void FormField::setValueReader(std::function<QString()> reader)
{
    m_reader = std::move(reader);
}

void FormField::noteChange()
{
    // The user is mending what was wrong: the old error no longer applies.
    if (m_error)
        setError(std::nullopt);
    Q_EMIT valueChanged();
}

void FormField::setLabel(const QString &label)
{
    m_caption = label;
    updateCaption();
}

void FormField::setHint(const QString &placeholder)
{
    if (QLineEdit *e = edit())
        e->setPlaceholderText(placeholder);
    else if (auto *c = qobject_cast<QComboBox *>(m_input))
        c->setPlaceholderText(placeholder);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(m_input))
        t->setPlaceholderText(placeholder);
}

void FormField::setHelper(const QString &helper)
{
    m_helper->setText(helper);
    // While an error stands the helper stays hidden; its text is kept, and setError() brings it
    // back once the error is cleared.
    m_helper->setVisible(!helper.isEmpty() && !m_error);
}

// Having a message at all is what marks the field as required, so even an empty message adds the "
// *" and the rule.
void FormField::setRequired(const QString &message)
{
    m_required = message;
    updateCaption();
}

void FormField::updateCaption()
{
    // The caption has a buddy, which would take an "&" for a shortcut mark.
    m_label->setText(withoutMnemonic(m_required ? m_caption + QStringLiteral(" *") : m_caption));
}

void FormField::addRule(Rule rule)
{
    m_rules.append(std::move(rule));
}

// The order decides which message is seen: an unreadable number first, then a missing value, then
// the added rules in turn. On a field that is not required the rules get the empty value too, so
// each rule must settle what empty means for it.
std::optional<QString> FormField::check() const
{
    if (auto *n = qobject_cast<NumberField *>(m_input)) {
        if (std::optional<QString> p = n->problem())
            return p;
    }
    const QString v = value();
    if (m_required) {
        if (std::optional<QString> e = rules::required(*m_required)(v))
            return e;
    }
    for (const Rule &rule : m_rules) {
        if (std::optional<QString> e = rule(v))
            return e;
    }
    return std::nullopt;
}

bool FormField::validate()
{
    setError(check());
    return !m_error;
}

void FormField::setError(std::optional<QString> error)
{
    // Stored before the lines are switched, because the helper's visibility depends on it. The
    // next change of the input, typed or set by code, clears the error again through noteChange().
    m_error = std::move(error);
    showText(m_errorLine, m_error);
    m_helper->setVisible(!m_helper->text().isEmpty() && !m_error);
    setInvalid(m_input, m_error.has_value());
}

} // namespace tandivo::ui
