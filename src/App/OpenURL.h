#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

using QueryItems = std::vector<std::pair<QString, QString>>;

// The URL with the items appended to its query (after any items it already has, before its
// fragment), names and values percent-encoded. An invalid URL comes back unchanged.
QUrl appendingQueryItems(const QUrl& url, const QueryItems& items);

// The absolute URL an address text forms, with the referral query item "ref" added unless
// the tag is empty; nothing when the text forms no absolute URL.
std::optional<QUrl> referralURL(const QString& address, const QString& tag);

// Opens an address with the desktop's handler, adding the referral tag as the query item
// "ref" (an empty tag leaves the address alone). A text that forms no URL and a refused open
// are silently ignored.
void openURL(const QString& address, const QString& tag);
