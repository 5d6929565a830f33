#include "Views/RefLink.h"

#include "App/BuildSettings.h"
#include "App/OpenURL.h"
#include "Platform/Workspace/UrlOpener.h"

RefLink::RefLink(const QString& title, const QString& url, QWidget* parent)
    : QLabel(parent),
      title_(title),
      url_(url),
      destination_(referralURL(url, BuildSettings::referralTag)) {
    setObjectName("refLink");
    setWordWrap(true);
    if (!destination_) {
        setTextFormat(Qt::PlainText);
        setText(title);
        return;
    }
    setTextFormat(Qt::RichText);
    setText(QString("<a href=\"%1\">%2</a>")
                .arg(destination_->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     title.toHtmlEscaped()));
    setToolTip(url);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this] { activate(); });
}

QSize RefLink::sizeHint() const {
    const QMargins margins = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const int oneLine =
        fontMetrics().horizontalAdvance(title_) + margins.left() + margins.right() + 1;
    const int width = std::max(QLabel::sizeHint().width(), oneLine);
    return {width, heightForWidth(width)};
}

void RefLink::activate() {
    if (destination_) Platform::urlOpener()->openUrl(*destination_);
}
