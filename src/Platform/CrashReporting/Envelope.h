#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <expected>
#include <vector>

namespace Platform {

// A report as it travels: a header line of JSON (event_id, sent_at), then per item a line of
// item header JSON ({"type":"event","length":N}) followed by the item's N bytes and a newline.
struct Envelope {
    struct Item {
        QJsonObject header;
        QByteArray payload;
    };
    QJsonObject header;
    std::vector<Item> items;

    // An envelope holding one event.
    static Envelope forEvent(const QJsonObject& event, const QDateTime& sentAt);
    static std::expected<Envelope, QString> parse(const QByteArray& data);

    QByteArray serialize() const;
    QString eventId() const { return header.value("event_id").toString(); }
    void setSentAt(const QDateTime& sentAt);
};

// RFC 3339 in UTC with milliseconds, as every report time is written.
QString reportTimestamp(const QDateTime& time);

}  // namespace Platform
