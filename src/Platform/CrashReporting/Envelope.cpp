/*
 * Converts reports to and from the envelope text form. forEvent wraps one event as a compact JSON
 * item. serialize writes the header line and then each item's header and payload lines. parse
 * reads them back, trusting an item's length when it is given and otherwise reading to the next
 * newline.
 */
#include "Platform/CrashReporting/Envelope.h"

#include <QJsonDocument>

namespace Platform {

namespace {
std::expected<QJsonObject, QString> jsonLine(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(QStringLiteral("a header line is no JSON object"));
    return document.object();
}
}  // namespace

QString reportTimestamp(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

Envelope Envelope::forEvent(const QJsonObject& event, const QDateTime& sentAt) {
    Envelope envelope;
    // Only event_id is copied into the header, so eventId() works without parsing the payload.
    envelope.header = {{"event_id", event.value("event_id")}};
    envelope.setSentAt(sentAt);
    const QByteArray payload = QJsonDocument(event).toJson(QJsonDocument::Compact);
    envelope.items.push_back({{{"type", "event"}, {"length", payload.size()}}, payload});
    return envelope;
}

void Envelope::setSentAt(const QDateTime& sentAt) {
    header.insert("sent_at", reportTimestamp(sentAt));
}

QByteArray Envelope::serialize() const {
    QByteArray data = QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
    for (const Item& item : items) {
        QJsonObject itemHeader = item.header;
        // The length is rewritten from the real payload size, so a stale length in the item header
        // never mismatches the bytes.
        itemHeader.insert("length", item.payload.size());
        data += QJsonDocument(itemHeader).toJson(QJsonDocument::Compact) + '\n';
        data += item.payload + '\n';
    }
    return data;
}

std::expected<Envelope, QString> Envelope::parse(const QByteArray& data) {
    Envelope envelope;
    qsizetype at = data.indexOf('\n');
    if (at < 0) at = data.size();
    const auto header = jsonLine(data.left(at));
    if (!header) return std::unexpected(header.error());
    envelope.header = *header;
    // Skips the header's newline. With no newline at all, at passes the end and no items are read.
    ++at;
    while (at < data.size()) {
        qsizetype end = data.indexOf('\n', at);
        if (end < 0) end = data.size();
        const QByteArray line = data.mid(at, end - at);
        at = end + 1;
        if (line.trimmed().isEmpty()) continue;
        const auto itemHeader = jsonLine(line);
        if (!itemHeader) return std::unexpected(itemHeader.error());
        const qint64 length = itemHeader->value("length").toInteger(-1);
        Item item{*itemHeader, {}};
        // For example, with {"length":5} the next five bytes are the payload and the newline after
        // them is skipped, so a payload may itself contain newlines.
        if (length >= 0) {
            if (at + length > data.size())
                return std::unexpected(QStringLiteral("an item is shorter than its length"));
            item.payload = data.mid(at, length);
            at += length + 1;
        } else {
            // A missing, non-integer or negative length makes the payload run to the next newline.
            end = data.indexOf('\n', at);
            if (end < 0) end = data.size();
            item.payload = data.mid(at, end - at);
            at = end + 1;
        }
        envelope.items.push_back(std::move(item));
    }
    return envelope;
}

}  // namespace Platform
