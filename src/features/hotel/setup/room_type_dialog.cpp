/*
 * Edits one room type, including its photo, and gives the caller a RoomTypeDraft to send. The text
 * fields are read afresh by draft(), while the photo lives in m_imageUrl, which pickPhoto() sets
 * after an upload and "Remove" clears. m_uploading ties the parts together: while it is set, the
 * photo button and the confirm button are off and the check refuses. After a change to either
 * member showPhoto() must run, since it alone brings thumb and buttons in line.
 */
#include "features/hotel/setup/room_type_dialog.h"

#include "features/hotel/setup/photo_thumb.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "platform/file_chooser.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/number_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

constexpr int kDefaultSleeps = 2;
constexpr int kMostSleeps = 50;

} // namespace

// Shared by the field's rule and by draft(), so both accept the same texts. A rate of 0 is
// allowed; a negative or unreadable one gives nothing.
std::optional<double> typedRate(const QString &text)
{
    const std::optional<double> rate = ui::readNumber(text.trimmed());
    if (!rate || *rate < 0)
        return std::nullopt;
    return rate;
}

// A blank text counts as 2 and is no error. "50" gives 50, while "0", "51" and "2.5" give nothing.
// The range is tested on the 64-bit value, so the cast to int at the end cannot overflow.
std::optional<int> typedSleeps(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return kDefaultSleeps;
    const QByteArray utf8 = trimmed.toUtf8();
    const std::optional<qint64> n = json::parseWhole(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (!n || *n < 1 || *n > kMostSleeps)
        return std::nullopt;
    return int(*n);
}

RoomTypeDialog::RoomTypeDialog(QWidget *parent, const std::optional<RoomTypeRecord> &type,
                               const QString &currency, catalog::ProductPictures *pictures, Upload upload,
                               Send send)
    : DialogFrame(parent, {.objectName = QStringLiteral("roomTypeDialog"),
                           .title = type ? tr("Edit room type") : tr("New room type"),
                           .width = ui::DialogWidth::narrow}),
      m_upload(std::move(upload)), m_send(std::move(send)),
      m_name(new ui::FormField(QStringLiteral("roomTypeName"), tr("Name"), this)),
      m_rate(new ui::FormField(QStringLiteral("roomTypeRate"), tr("Rate / night (%1)").arg(currency), this)),
      m_sleeps(new ui::FormField(QStringLiteral("roomTypeSleeps"), tr("Sleeps"), this)),
      m_amenities(new ui::FormField(QStringLiteral("roomTypeAmenities"), tr("Amenities"), this)),
      m_thumb(new PhotoThumb(pictures, this)),
      m_photoButton(
          ui::button(ui::ButtonRole::outlined, QStringLiteral("pickPhoto"), QString(), this, Glyph::image)),
      m_removePhoto(ui::button(ui::ButtonRole::text, QStringLiteral("removePhoto"), tr("Remove"), this))
{
    m_name->setHint(tr("e.g. Deluxe"));
    m_name->edit()->setText(type ? type->name : QString());
    m_rate->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A rate of 80.5 is shown as "80.50". One that did not read leaves the field blank, and the
    // rule below then holds back the save until a rate is entered.
    m_rate->edit()->setText(type && type->baseRateRead ? QString::number(type->baseRate, 'f', 2) : QString());
    m_rate->addRule([](const QString &value) -> std::optional<QString> {
        if (typedRate(value))
            return std::nullopt;
        return value.trimmed().isEmpty() ? tr("Enter the nightly rate") : tr("Enter a rate of 0 or more");
    });
    m_sleeps->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The saved capacity is text and is shown as it stands. One outside 1 to 50 is therefore seen
    // and refused on saving, not quietly replaced by the default.
    m_sleeps->edit()->setText(type && type->capacity ? *type->capacity : QString::number(kDefaultSleeps));
    m_sleeps->addRule([](const QString &value) -> std::optional<QString> {
        if (typedSleeps(value))
            return std::nullopt;
        return tr("Sleeps must be a whole number from 1 to %1").arg(kMostSleeps);
    });
    // A rate the service sent that does not read is never saved back as 0.
    if (type && !type->baseRateRead)
        m_rate->setError(tr("The saved rate could not be read: enter it again"));
    m_amenities->setHint(tr("WiFi, AC, TV, Breakfast"));
    m_amenities->edit()->setText(type ? type->amenities : QString());
    // An empty address counts as no photo, so that the button reads "Add photo" and "Remove" stays
    // hidden.
    if (type && !type->imageUrl.isEmpty())
        m_imageUrl = type->imageUrl;

    body()->addWidget(m_name);
    auto *numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    numbers->addWidget(m_rate, 3);
    numbers->addWidget(m_sleeps, 2);
    body()->addLayout(numbers);
    body()->addWidget(m_amenities);
    auto *photo = new QHBoxLayout;
    photo->setSpacing(12);
    photo->addWidget(m_thumb);
    photo->addWidget(m_photoButton);
    photo->addWidget(m_removePhoto);
    photo->addStretch(1);
    body()->addLayout(photo);

    connect(m_photoButton, &QPushButton::clicked, this, [this] { startDetached(pickPhoto()); });
    // Only the dialog's own value is cleared. The saved record keeps its photo until "Save" sends
    // a draft without one.
    connect(m_removePhoto, &QPushButton::clicked, this, [this] {
        m_imageUrl.reset();
        showPhoto();
    });
    // Runs before the confirm button is added, which is why showPhoto() tests confirmButton()
    // before using it.
    showPhoto();

    addDismissButton(QStringLiteral("cancelRoomType"), tr("Cancel"));
    addConfirmButton(QStringLiteral("saveRoomType"), tr("Save"));
    // During an upload the draft would still carry the earlier photo, so saving waits. A blank
    // name stops the save without a message.
    setConfirmCheck([this] {
        if (m_uploading || m_name->edit()->text().trimmed().isEmpty())
            return false;
        // Both fields are validated before the results are joined; a direct && would skip the
        // second and show one error at a time.
        const bool rate = m_rate->validate();
        const bool sleeps = m_sleeps->validate();
        return rate && sleeps;
    });
    // The check uses the same name test, typedRate() and typedSleeps() as draft(), so once it has
    // passed the draft has a value.
    setConfirmAction([this] { return m_send(*draft()); });
    QTimer::singleShot(0, m_name->edit(), [edit = m_name->edit()] { edit->setFocus(); });
}

std::optional<RoomTypeDraft> RoomTypeDialog::draft() const
{
    const QString name = m_name->edit()->text().trimmed();
    const std::optional<double> rate = typedRate(m_rate->edit()->text());
    const std::optional<int> sleeps = typedSleeps(m_sleeps->edit()->text());
    if (name.isEmpty() || !rate || !sleeps)
        return std::nullopt;
    return RoomTypeDraft{.name = name,
                         .baseRate = *rate,
                         .capacity = *sleeps,
                         .amenities = m_amenities->edit()->text().trimmed(),
                         .imageUrl = m_imageUrl};
}

// Derives the whole photo row from m_imageUrl and m_uploading. An upload takes precedence: even
// with a photo set, the button reads "Uploading…" and "Remove" is hidden.
void RoomTypeDialog::showPhoto()
{
    m_thumb->setAddress(m_imageUrl.value_or(QString()));
    m_photoButton->setText(m_uploading  ? tr("Uploading…")
                           : m_imageUrl ? tr("Change photo")
                                        : tr("Add photo"));
    m_photoButton->setEnabled(!m_uploading);
    m_removePhoto->setVisible(m_imageUrl.has_value() && !m_uploading);
    if (confirmButton())
        confirmButton()->setEnabled(!m_uploading);
}

// Chooses a file, uploads it and keeps the address that comes back. Nothing is saved to the room
// type here; the address travels with the next draft.
QCoro::Task<> RoomTypeDialog::pickPhoto()
{
    if (m_uploading)
        co_return;
    // The dialog can be destroyed while either wait below is pending, so this pointer is tested
    // after each one before a member is touched.
    QPointer<RoomTypeDialog> self(this);
    const QString caption = tr("Choose a photo");
    const QStringList filters{tr("Pictures (*.png *.jpg *.jpeg *.gif *.webp)")};
    const std::optional<QString> path =
        co_await platform::FileChooser::current().chooseOpenFile(this, caption, filters);
    if (!self || !path)
        co_return;
    // Set only once a file is chosen, so a cancelled choice leaves no state to undo. From here to
    // the reset below, "Save" is held back.
    m_uploading = true;
    showFailure(std::nullopt);
    showPhoto();
    QCoro::Task<QString> upload = m_upload(*path);
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) { showFailure(f.message); });
    const std::optional<QString> url = co_await ui::guarded(this, std::move(upload), std::move(onFailure));
    if (!self)
        co_return;
    // Reset for success and failure alike, before showPhoto(), which would otherwise leave both
    // buttons off. Without an address from the upload, the earlier photo stays.
    m_uploading = false;
    if (url)
        m_imageUrl = *url;
    showPhoto();
}

} // namespace tandivo::hotel
