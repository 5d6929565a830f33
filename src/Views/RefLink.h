#pragma once

#include <QLabel>
#include <QUrl>
#include <optional>

// A link to one of the maker's pages: its destination is the address with the build's
// referral tag added as the query item "ref". Activating it opens the destination with the
// desktop's handler. Tab stops on the link once; Enter follows it.
class RefLink : public QLabel {
    Q_OBJECT
public:
    RefLink(const QString& title, const QString& url, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    const QString& url() const { return url_; }
    // Nothing when the address forms no URL; the link then shows its title as plain text.
    const std::optional<QUrl>& destination() const { return destination_; }

    // Opens the destination, as a click on the link does.
    void activate();

    // The title on one line; given less width, it wraps.
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showLink();

    QString title_;
    QString url_;
    std::optional<QUrl> destination_;
};
