#pragma once

// The booking website's editor: the design, the web address, the cover
// photo, the texts, the brand colour, the gallery and the contact links of
// the site record, loaded when made and on "Retry" (the newest load wins).
// Every change stays on the screen until its save: "Save website" sends the
// look and words, "Save web address" only the address; nothing saves before
// a load succeeded, and a refused save keeps everything as it is. Saving the
// address reads the record again but takes only its address part, so unsaved
// changes elsewhere stay. "Check domain" asks about the saved domain and then
// takes only the address's state (the last check), leaving the typing too.
// A photo is sent only when it is a picture no larger than the cap; anything
// else is refused with a message before a byte is sent.

#include "services/hotel/site_record.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tandivo {
class AppScope;
namespace catalog {
class ProductPictures;
}
namespace ui {
class BusyButton;
class FormField;
class LoadStack;
class WrapGrid;
} // namespace ui
} // namespace tandivo

namespace tandivo::hotel {

class BrandSwatches;
class DomainPanel;
class PhotoThumb;
class TemplateCard;

class WebsiteEditor : public QWidget
{
    Q_OBJECT
public:
    explicit WebsiteEditor(AppScope &scope, QWidget *parent = nullptr);

    // The whole record, replacing what is on the screen.
    QCoro::Task<> load();
    QCoro::Task<> saveWebsite();
    QCoro::Task<> saveAddress();
    QCoro::Task<> checkDomain();
    QCoro::Task<> addCoverPhoto();
    QCoro::Task<> addGalleryPhoto();

    // What "Save website" sends now.
    WebsiteDraft draft() const;
    bool loaded() const { return m_loaded; }

private:
    QWidget *buildContent();
    // The sections of the page, in order, each appended to `column` of `body`.
    void addDesigns(QWidget *body, QVBoxLayout *column);
    void addAddress(QWidget *body, QVBoxLayout *column);
    void addCover(QWidget *body, QVBoxLayout *column);
    void addTexts(QWidget *body, QVBoxLayout *column);
    void addColours(QWidget *body, QVBoxLayout *column);
    void addGallery(QWidget *body, QVBoxLayout *column);
    void addContacts(QWidget *body, QVBoxLayout *column);
    void addSaveButton(QWidget *body, QVBoxLayout *column);
    void fill(const SiteRecord &record);
    void showDesign();
    void showCover();
    void showGallery();
    void showUploading();
    void removeGalleryPhoto(const QString &address);
    // Only the address part of a fresh read; `keepTyped` leaves both address
    // fields as the user has them and takes only the read's state.
    QCoro::Task<> reloadAddress(bool keepTyped);
    // The chosen file sent; its address, or none (cancelled, refused, failed).
    QCoro::Task<std::optional<QString>> upload();

    AppScope &m_scope;
    catalog::ProductPictures *m_pictures;
    ui::LoadStack *m_stack;
    QScrollArea *m_scroll = nullptr;
    QList<TemplateCard *> m_cards;
    DomainPanel *m_domain = nullptr;
    PhotoThumb *m_cover = nullptr;
    QPushButton *m_coverButton = nullptr;
    QPushButton *m_removeCover = nullptr;
    ui::FormField *m_tagline = nullptr;
    QPlainTextEdit *m_about = nullptr;
    QCheckBox *m_showAbout = nullptr;
    BrandSwatches *m_colours = nullptr;
    QPushButton *m_addPhoto = nullptr;
    ui::WrapGrid *m_gallery = nullptr;
    QCheckBox *m_showGallery = nullptr;
    ui::FormField *m_whatsapp = nullptr;
    ui::FormField *m_facebook = nullptr;
    ui::FormField *m_instagram = nullptr;
    ui::BusyButton *m_save = nullptr;

    QString m_template = QStringLiteral("classic");
    std::optional<QString> m_hero;
    QStringList m_photos;
    std::optional<QString> m_colour;
    ui::LoadSequence m_loads;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_savingAddress = false;
    bool m_checking = false;
    bool m_uploading = false;
};

} // namespace tandivo::hotel
