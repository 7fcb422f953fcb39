#pragma once

// "New room type" / "Edit room type": the name, the nightly rate, how many
// it sleeps (2 when left empty), the amenities and a photo. "Save" sends
// while the dialog stays open and closes it once the service took the type;
// a refusal stays on the dialog with what was typed. A blank name does
// nothing; a rate that does not read or is below 0, and sleeps that are no
// whole number of 1 or more, say so on their field. The photo is chosen from
// the computer and sent at once; "Save" waits while it uploads.

#include "services/hotel/setup_drafts.h"
#include "services/hotel/setup_records.h"
#include "shared/ui/dialog_frame.h"

#include <functional>
#include <optional>

class QPushButton;

namespace tandivo::catalog {
class ProductPictures;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::hotel {

class PhotoThumb;

class RoomTypeDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    using Send = std::function<QCoro::Task<>(RoomTypeDraft)>;
    // Sends the picture file and gives its address.
    using Upload = std::function<QCoro::Task<QString>(QString)>;

    // `currency`: the business's, which the rate is in.
    RoomTypeDialog(QWidget *parent, const std::optional<RoomTypeRecord> &type, const QString &currency,
                   catalog::ProductPictures *pictures, Upload upload, Send send);

    // What "Save" sends now; none while the name is blank or a number does not read.
    std::optional<RoomTypeDraft> draft() const;
    const std::optional<QString> &imageUrl() const { return m_imageUrl; }
    bool uploading() const { return m_uploading; }

private:
    QCoro::Task<> pickPhoto();
    void showPhoto();

    Upload m_upload;
    Send m_send;
    ui::FormField *m_name;
    ui::FormField *m_rate;
    ui::FormField *m_sleeps;
    ui::FormField *m_amenities;
    PhotoThumb *m_thumb;
    QPushButton *m_photoButton;
    QPushButton *m_removePhoto;
    std::optional<QString> m_imageUrl;
    bool m_uploading = false;
};

// The rate typed; none when it does not read as a number of 0 or more.
std::optional<double> typedRate(const QString &text);
// The sleeps typed (2 when empty); none when not a whole number of 1 or more.
std::optional<int> typedSleeps(const QString &text);

} // namespace tandivo::hotel
