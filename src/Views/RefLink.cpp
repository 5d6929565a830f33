#include "Views/RefLink.h"

#include <QFocusEvent>

#include "App/BuildSettings.h"
#include "App/OpenURL.h"
#include "Platform/Widgets/ReadableColor.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/ViewAccessibility.h"

RefLink::RefLink(const QString& title, const QString& url, QWidget* parent)
    : QLabel(parent),
      title_(title),
      url_(url),
      destination_(referralURL(url, BuildSettings::referralTag)) {
    installViewAccessibility();
    setObjectName("refLink");
    setWordWrap(true);
    if (!destination_) {
        setTextFormat(Qt::PlainText);
        setText(title);
        return;
    }
    setTextFormat(Qt::RichText);
    Platform::keepReadable(this, QPalette::Link, Platform::linkColor);
    showLink();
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

// The link takes its colour when its text is set, so a new link colour sets the text again.
void RefLink::showLink() {
    setText(QString("<a href=\"%1\" style=\"color: %3\">%2</a>")
                .arg(destination_->toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     title_.toHtmlEscaped(), palette().color(QPalette::Link).name()));
}

void RefLink::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && destination_) showLink();
}

void RefLink::activate() {
    if (destination_) Platform::urlOpener()->openUrl(*destination_);
}

void RefLink::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    // A label takes the focus first and selects its link only at the next Tab, a stop where
    // Enter does nothing: arriving with Tab (or Shift+Tab) selects the link at once.
    const bool tab = event->reason() == Qt::TabFocusReason;
    if (tab || event->reason() == Qt::BacktabFocusReason) QLabel::focusNextPrevChild(tab);
}
