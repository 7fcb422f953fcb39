/*
 * Loads the website record into a form and sends it back on two separate paths, the website draft
 * and the web address. Design, cover, gallery and colour live in members that the show methods
 * display and draft() reads; the other values stay in their widgets. Service calls run as detached
 * coroutines that may outlive the editor, so each checks a QPointer after waiting. Flags keep a
 * second save, check or upload of the same kind from running beside the first, and load() and
 * reloadAddress() share one counter, so that only the newest read is used.
 */
#include "features/hotel/setup/website/website_editor.h"

#include "features/hotel/setup/photo_thumb.h"
#include "features/hotel/setup/website/brand_swatches.h"
#include "features/hotel/setup/website/domain_panel.h"
#include "features/hotel/setup/website/remove_dot.h"
#include "features/hotel/setup/website/template_card.h"
#include "features/hotel/setup/website/website_limits.h"
#include "features/hotel/setup/website/website_text.h"

#include "core/async.h"
#include "platform/file_chooser.h"
#include "services/catalog/product_pictures.h"
#include "services/hotel/site_designs.h"
#include "services/hotel/site_service.h"
#include "services/media/image_upload.h"
#include "services/scope/app_scope.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/layout_builder.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/save_keys.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/wrap_grid.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace tandivo::hotel {

namespace {

// Gives the answer of a domain check 7 seconds on screen, since it may be a sentence from the
// service.
constexpr std::chrono::milliseconds kCheckSnackDuration{7000};

QLabel *heading(const QString &text, QWidget *parent)
{
    return ui::label(text, ui::TextRole::title, parent);
}

} // namespace

// The order matters: the stack is the parent of the content, and load() comes last because it
// switches the stack's pages and fills the widgets that buildContent() makes.
WebsiteEditor::WebsiteEditor(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pictures(&scope.shared<catalog::ProductPictures>()),
      m_stack(new ui::LoadStack({QStringLiteral("websiteLoading"), QStringLiteral("websiteLoadError")}, this))
{
    setObjectName(QStringLiteral("websiteEditor"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_stack);
    m_stack->addWidget(buildContent());
    connect(m_stack, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    startDetached(load());
}

// Builds the whole form once, still empty; fill() puts the values in when a load succeeds. The
// returned scroll area is also kept in m_scroll, the page load() switches to.
QWidget *WebsiteEditor::buildContent()
{
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("websiteContent"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto *body = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 16, 16);
    column->setSpacing(12);

    column->addWidget(ui::wrappedLabel(tr("Make the booking page yours: design, photos, words and colours. "
                                          "Changes go live the moment you save."),
                                       ui::TextRole::body, body));
    // Widgets are made in the order the keyboard visits them.
    addDesigns(body, column);
    addAddress(body, column);
    addCover(body, column);
    addTexts(body, column);
    addColours(body, column);
    addGallery(body, column);
    addContacts(body, column);
    addSaveButton(body, column);

    // Enter in a field (one the address panel does not take) and Ctrl+S save the website.
    ui::saveOnKeys(body, [this] { startDetached(saveWebsite()); });
    m_scroll->setWidget(body);
    return m_scroll;
}

void WebsiteEditor::addDesigns(QWidget *body, QVBoxLayout *column)
{
    QLabel *title = heading(tr("Design"), body);
    QLabel *helper = ui::wrappedLabel(
        tr("Pick the look of your booking website. Your photos, colour and text carry across all of them."),
        ui::TextRole::helper, body);
    auto *designs =
        new ui::WrapGrid({TemplateCard::cardWidth, TemplateCard::cardHeight, 12, ui::WrapGrid::fixed}, body);
    designs->setObjectName(QStringLiteral("siteDesigns"));
    for (const SiteDesign &d : siteDesigns()) {
        auto *card = new TemplateCard(d, designs);
        // The id is copied, as the loop's reference is gone when a click comes. showDesign() then
        // sets the check on every card, which also puts it back on the chosen card when that one
        // is clicked again.
        connect(card, &QAbstractButton::clicked, this, [this, id = d.id] {
            m_template = id;
            showDesign();
        });
        designs->addWidget(card);
        m_cards << card;
    }
    ui::VBox{title, helper, designs}.fill(column);
}

void WebsiteEditor::addAddress(QWidget *body, QVBoxLayout *column)
{
    m_domain = new DomainPanel(body);
    // The address has its own save, apart from "Save website": WebsiteDraft carries no address,
    // and saveAddress() sends nothing else.
    connect(m_domain, &DomainPanel::saveAsked, this, [this] { startDetached(saveAddress()); });
    connect(m_domain, &DomainPanel::checkAsked, this, [this] { startDetached(checkDomain()); });
    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    ui::VBox{m_domain, divider}.fill(column);
}

void WebsiteEditor::addCover(QWidget *body, QVBoxLayout *column)
{
    QLabel *title = heading(tr("Cover photo"), body);
    m_cover = new PhotoThumb(m_pictures, QStringLiteral("siteCover"), 10, body);
    m_cover->setFixedHeight(140);
    m_cover->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_coverButton = ui::button(ui::ButtonRole::outlined, QStringLiteral("coverPhotoButton"), QString(), body,
                               Glyph::fileUpload);
    m_removeCover = ui::button(ui::ButtonRole::text, QStringLiteral("removeCoverPhoto"), tr("Remove"), body);
    ui::VBox{title, m_cover,
             ui::HBox{m_coverButton, m_removeCover, ui::Stretch{}}.spacing(ui::Spacing::related)}
        .fill(column);
    connect(m_coverButton, &QPushButton::clicked, this, [this] { startDetached(addCoverPhoto()); });
    // Clears only the draft's cover; the service hears of it with the next saveWebsite().
    connect(m_removeCover, &QPushButton::clicked, this, [this] {
        m_hero.reset();
        showCover();
    });
}

void WebsiteEditor::addTexts(QWidget *body, QVBoxLayout *column)
{
    m_tagline = new ui::FormField(QStringLiteral("siteTagline"), tr("Tagline"), body);
    m_tagline->setHint(tr("e.g. Comfort in the heart of Accra"));
    m_about = new QPlainTextEdit(body);
    m_about->setObjectName(QStringLiteral("siteAbout"));
    m_about->setPlaceholderText(tr("Tell guests what makes your place special — location, breakfast, pool…"));
    // Tab moves on to the next field instead of typing a tab into the text.
    m_about->setTabChangesFocus(true);
    // Room for five lines plus 20 px: with a line spacing of 17 the box is 105 high.
    m_about->setFixedHeight(m_about->fontMetrics().lineSpacing() * 5 + 20);
    auto *about = new ui::FormField(m_about, QStringLiteral("siteAbout"), tr("About your hotel"), body);
    // Made without a parent: the column adopts it before anything after it is made.
    m_showAbout = ui::switchRow(tr("Show the about section"), QStringLiteral("showAbout"));
    ui::VBox{m_tagline, about, m_showAbout}.fill(column);
}

void WebsiteEditor::addColours(QWidget *body, QVBoxLayout *column)
{
    QLabel *title = heading(tr("Brand colour"), body);
    m_colours = new BrandSwatches(body);
    // m_colour is what draft() sends, an empty optional included; the swatches only report a pick
    // and are then told which one to mark.
    connect(m_colours, &BrandSwatches::picked, this, [this](const std::optional<QString> &colour) {
        m_colour = colour;
        m_colours->setChosen(m_colour);
    });
    ui::VBox{title, m_colours}.fill(column);
}

void WebsiteEditor::addGallery(QWidget *body, QVBoxLayout *column)
{
    QLabel *title = heading(tr("Photo gallery"), body);
    m_addPhoto = ui::button(ui::ButtonRole::outlined, QStringLiteral("addGalleryPhoto"), QString(), body,
                            Glyph::addCircle);
    connect(m_addPhoto, &QPushButton::clicked, this, [this] { startDetached(addGalleryPhoto()); });
    // showGallery() places the remove buttons by the 110 given here, so change both together.
    m_gallery = new ui::WrapGrid({110, 82, 8, ui::WrapGrid::fixed}, body);
    m_gallery->setObjectName(QStringLiteral("siteGallery"));
    // Made without a parent, like the about switch, and adopted right away.
    m_showGallery = ui::switchRow(tr("Show the gallery"), QStringLiteral("showGallery"));
    ui::VBox{ui::HBox{title, ui::Stretch{}, m_addPhoto}, m_gallery, m_showGallery}.fill(column);
}

void WebsiteEditor::addContacts(QWidget *body, QVBoxLayout *column)
{
    QLabel *title = heading(tr("Contact & social"), body);
    m_whatsapp = new ui::FormField(QStringLiteral("siteWhatsapp"), tr("WhatsApp number"), body);
    m_whatsapp->setHint(tr("e.g. 233244000000"));
    m_whatsapp->setHelper(tr("Guests get a \"Chat on WhatsApp\" button"));
    m_facebook = new ui::FormField(QStringLiteral("siteFacebook"), tr("Facebook page link (optional)"), body);
    m_instagram = new ui::FormField(QStringLiteral("siteInstagram"), tr("Instagram link (optional)"), body);
    ui::VBox{title, m_whatsapp, m_facebook, m_instagram}.fill(column);
}

void WebsiteEditor::addSaveButton(QWidget *body, QVBoxLayout *column)
{
    m_save = new ui::BusyButton(QStringLiteral("saveWebsite"), tr("Save website"), body);
    m_save->setBusyLabel(tr("Saving…"));
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(saveWebsite()); });
    ui::VBox{ui::aligned(m_save, Qt::AlignLeft), ui::Stretch{}}.fill(column);
}

// Reads the record for the first time or after a retry. The form appears only when a record has
// been filled in; otherwise the stack shows the failure with its retry.
QCoro::Task<> WebsiteEditor::load()
{
    // A read begun later takes a higher turn, and this one then gives up after its wait, so an old
    // answer cannot overwrite a newer one.
    const int load = m_loads.next();
    m_stack->showLoading();
    QPointer<WebsiteEditor> self(this);
    std::optional<ui::Failure> failure;
    // The handler writes into a local of this coroutine, which stays alive across the wait below.
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) { failure = f; });
    QCoro::Task<SiteRecord> read = SiteService(m_scope.api()).load();
    std::optional<SiteRecord> record = co_await ui::guarded(this, std::move(read), std::move(onFailure));
    if (!self || !m_loads.isCurrent(load))
        co_return;
    if (!record) {
        // No record can come without a reported failure; the page then shows its title with no
        // further text.
        const QString text =
            failure ? ui::prefixed(*failure, tr("Could not load: "), ui::Prefix::exceptRefusals) : QString();
        m_stack->showFailure(tr("Could not load"), text);
        co_return;
    }
    fill(*record);
    // Set only after fill(): until then saveWebsite(), saveAddress() and checkDomain() return at
    // once, so an empty form is never sent over the stored website.
    m_loaded = true;
    m_stack->setCurrentWidget(m_scroll);
}

// Reads the whole record again but passes on only its address, so unsaved edits in the rest of the
// form survive. With keepTyped the panel's fields stay too. A failed read shows a snack bar and
// leaves the panel as it was.
QCoro::Task<> WebsiteEditor::reloadAddress(bool keepTyped)
{
    const int load = m_loads.next();
    QPointer<WebsiteEditor> self(this);
    QCoro::Task<SiteRecord> read = SiteService(m_scope.api()).load();
    std::optional<SiteRecord> record = co_await ui::guarded(
        this, std::move(read), ui::OnFailure::snackBar(tr("Could not load: "), ui::Prefix::exceptRefusals));
    if (!self || !m_loads.isCurrent(load) || !record)
        co_return;
    if (keepTyped)
        m_domain->setLoadedState(record->address);
    else
        m_domain->setAddress(record->address);
}

// Replaces everything in the form, typed or not. The members are set before the show methods run,
// because those read them.
void WebsiteEditor::fill(const SiteRecord &record)
{
    m_template = record.templateId;
    m_hero = record.heroImageUrl;
    m_photos = record.gallery;
    m_colour = record.themeColor;
    m_tagline->edit()->setText(record.tagline);
    m_about->setPlainText(record.about);
    m_showAbout->setChecked(record.showAbout);
    m_showGallery->setChecked(record.showGallery);
    m_whatsapp->edit()->setText(record.whatsapp);
    m_facebook->edit()->setText(record.facebook);
    m_instagram->edit()->setText(record.instagram);
    m_domain->setAddress(record.address);
    m_colours->setChosen(m_colour);
    showDesign();
    showCover();
    showGallery();
}

// Reads the form as it stands, unsaved picks included. Text goes out just as typed; nothing is
// trimmed or checked here.
WebsiteDraft WebsiteEditor::draft() const
{
    return WebsiteDraft{.tagline = m_tagline->edit()->text(),
                        .about = m_about->toPlainText(),
                        .heroImageUrl = m_hero,
                        .gallery = m_photos,
                        .themeColor = m_colour,
                        .whatsapp = m_whatsapp->edit()->text(),
                        .facebook = m_facebook->edit()->text(),
                        .instagram = m_instagram->edit()->text(),
                        .showAbout = m_showAbout->isChecked(),
                        .showGallery = m_showGallery->isChecked(),
                        .templateId = m_template};
}

// Makes the cards follow m_template, so at most the cards with that id are checked; an id that no
// card has leaves them all unchecked.
void WebsiteEditor::showDesign()
{
    for (TemplateCard *card : m_cards)
        card->setChecked(card->design().id == m_template);
}

// To be called after each change of m_hero: photo, "Remove" button and, through showUploading(),
// the label of the cover button all depend on it.
void WebsiteEditor::showCover()
{
    m_cover->setAddress(m_hero.value_or(QString()));
    m_removeCover->setVisible(m_hero.has_value());
    showUploading();
}

// Rebuilds all thumbnails from m_photos instead of changing single ones, so the grid and the list
// cannot drift apart.
void WebsiteEditor::showGallery()
{
    m_gallery->clear();
    QWidget *before = m_addPhoto;
    for (const QString &address : m_photos) {
        auto *photo = new PhotoThumb(m_pictures, QStringLiteral("galleryPhoto"), 10);
        photo->setAddress(address);
        auto *remove = new RemoveDot(QStringLiteral("removeGalleryPhoto"), tr("Remove photo"), photo);
        // Puts the button 4 px from the tile's top and right edges: 110 - 22 - 4 = 84.
        remove->move(110 - remove->width() - 4, 4);
        // Holds its own copy of the address, since the list it came from is about to change.
        connect(remove, &QAbstractButton::clicked, this, [this, address] { removeGalleryPhoto(address); });
        // Must come before setTabOrder(), which links only widgets of one window; the thumbnail
        // has no parent until the grid takes it.
        m_gallery->addWidget(photo);
        // The keyboard reaches each photo's remove button after "Add photo".
        QWidget::setTabOrder(before, remove);
        before = remove;
    }
    // Closes the chain: "Add photo", the remove buttons in photo order, then the gallery switch.
    if (before != m_addPhoto)
        QWidget::setTabOrder(before, m_showGallery);
    m_gallery->setVisible(!m_photos.isEmpty());
    showUploading();
}

// Sets both photo buttons from m_uploading, m_hero and the number of photos. They share one
// upload, so either one running disables both.
void WebsiteEditor::showUploading()
{
    m_coverButton->setText(m_uploading ? tr("Uploading…")
                           : m_hero    ? tr("Change cover photo")
                                       : tr("Add cover photo"));
    m_coverButton->setEnabled(!m_uploading);
    m_addPhoto->setText(website_text::addPhotoText(m_photos.size()));
    m_addPhoto->setEnabled(!m_uploading && m_photos.size() < kMostGalleryPhotos);
}

void WebsiteEditor::removeGalleryPhoto(const QString &address)
{
    // Removes by address, not position: taking a from a, b, a leaves just b.
    m_photos.removeAll(address);
    showGallery();
}

// Sends the draft and keeps the form as it is, whether or not the save succeeds. A second call
// during a save, by key or click, does nothing.
QCoro::Task<> WebsiteEditor::saveWebsite()
{
    if (!m_loaded || m_saving)
        co_return;
    m_saving = true;
    m_save->setBusy(true);
    QPointer<WebsiteEditor> self(this);
    // The draft is taken here, before the wait; what is typed while sending waits for the next
    // save.
    QCoro::Task<> send = SiteService(m_scope.api()).saveWebsite(draft());
    const bool saved = co_await ui::guarded(this, std::move(send));
    if (!self)
        co_return;
    // Reset after a failure too, so that the user can try again.
    m_saving = false;
    m_save->setBusy(false);
    if (saved)
        SnackBar::show(this, tr("Website saved — open your booking page to see it live."));
}

// Saves the address, then reads it back so that the panel shows what the service now holds.
QCoro::Task<> WebsiteEditor::saveAddress()
{
    if (!m_loaded || m_savingAddress)
        co_return;
    m_savingAddress = true;
    m_domain->setSaving(true);
    QPointer<WebsiteEditor> self(this);
    QCoro::Task<> send = SiteService(m_scope.api()).saveAddress(m_domain->draft());
    const bool saved = co_await ui::guarded(this, std::move(send));
    if (!self)
        co_return;
    if (saved) {
        SnackBar::show(this, tr("Web address saved."));
        // The busy state lasts through this read as well. Passing false replaces both fields,
        // including anything typed since the save began.
        co_await reloadAddress(false);
        if (!self)
            co_return;
    }
    m_savingAddress = false;
    m_domain->setSaving(false);
}

// Asks the service to check the domain, shows the answer and refreshes the panel's state. Without
// an answer the panel keeps its last state.
QCoro::Task<> WebsiteEditor::checkDomain()
{
    if (!m_loaded || m_checking)
        co_return;
    m_checking = true;
    m_domain->setChecking(true);
    QPointer<WebsiteEditor> self(this);
    // The service checks the saved domain; what is typed stays as typed.
    QCoro::Task<DomainCheck> check = SiteService(m_scope.api()).checkDomain();
    const std::optional<DomainCheck> answer = co_await ui::guarded(this, std::move(check));
    if (!self)
        co_return;
    if (answer) {
        const QColor ground =
            answer->verified ? ui::color(ui::ColorRole::success) : SnackBar::defaultBackground;
        // A check answered without words still says how it went.
        const QString message = !answer->message.trimmed().isEmpty() ? answer->message
                                : answer->verified ? tr("Your domain points at your website.")
                                                   : tr("Your domain does not point at your website yet.");
        SnackBar::show(this, message, ground, kCheckSnackDuration);
        // The chip shows the last load rather than this answer, so a new read is needed, also
        // after a check that did not verify.
        co_await reloadAddress(true);
        if (!self)
            co_return;
    }
    m_checking = false;
    m_domain->setChecking(false);
}

// Lets the user choose a picture and uploads it, returning its address, or nothing when no file
// was chosen, the upload failed, another one is running or the editor is gone. The caller decides
// where the address goes.
QCoro::Task<std::optional<QString>> WebsiteEditor::upload()
{
    if (m_uploading)
        co_return std::nullopt;
    QPointer<WebsiteEditor> self(this);
    const QString caption = tr("Choose a photo");
    const QStringList filters{tr("Pictures (*.png *.jpg *.jpeg *.gif *.webp)")};
    const std::optional<QString> path =
        co_await platform::FileChooser::current().chooseOpenFile(this, caption, filters);
    // m_uploading is asked again because it is set only after the choice: another upload may have
    // begun while the chooser was open.
    if (!self || !path || m_uploading)
        co_return std::nullopt;
    m_uploading = true;
    showUploading();
    QCoro::Task<QString> send = media::uploadImage(m_scope.api(), *path);
    std::optional<QString> url = co_await ui::guarded(this, std::move(send));
    if (!self)
        co_return std::nullopt;
    // Cleared on failure too, or both photo buttons would stay disabled.
    m_uploading = false;
    showUploading();
    co_return url;
}

QCoro::Task<> WebsiteEditor::addCoverPhoto()
{
    QPointer<WebsiteEditor> self(this);
    const std::optional<QString> url = co_await upload();
    if (!self || !url)
        co_return;
    // The picture is uploaded by now but becomes the website's cover only with the next
    // saveWebsite().
    m_hero = *url;
    showCover();
}

QCoro::Task<> WebsiteEditor::addGalleryPhoto()
{
    // A full gallery stops here, before the chooser opens, so no picture is uploaded for nothing.
    if (m_photos.size() >= kMostGalleryPhotos)
        co_return;
    QPointer<WebsiteEditor> self(this);
    const std::optional<QString> url = co_await upload();
    if (!self || !url)
        co_return;
    // New photos go to the end, and draft() sends them in this order.
    m_photos.append(*url);
    showGallery();
}

} // namespace tandivo::hotel
