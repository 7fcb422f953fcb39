#pragma once

// The shop's logo on the business form: a 96 by 96 preview (or a faint image
// icon when there is none), "Upload" and, while a logo is held, "Remove".
// The logo is Base64 text, bare or behind a data-address prefix; text that
// does not decode counts as no logo here and is kept as it is. Pictures are
// decoded off the interface thread.

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tandivo::settings {

class LogoRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int previewSize = 96;

    explicit LogoRow(QWidget *parent = nullptr);

    const std::optional<QString> &logo() const { return m_logo; }
    // Shows `logo`; emits nothing.
    void setLogo(std::optional<QString> logo);
    // The preview shows a picture (false while one is decoded, and for bytes
    // that are no picture).
    bool showsPicture() const { return m_showsPicture; }

Q_SIGNALS:
    void changed();
    // A picture was decoded and shown, or the placeholder put back.
    void previewChanged();

private:
    void redraw();
    QCoro::Task<> decode(QByteArray bytes, int ticket);
    void showPlaceholder();

    std::optional<QString> m_logo;
    QLabel *m_preview;
    QPushButton *m_remove;
    int m_decodes = 0;
    bool m_showsPicture = false;
};

} // namespace tandivo::settings
