#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <optional>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Screen/Screen.h"

// Typed access to the fields of a desktop file with refusals that say where and what.
namespace Platform::Simulated {

struct Refusal {
    QString place;
    QString problem;
};

// One place in the file: an object or value and its path ("applications[0].windows[1]").
class JsonPlace {
public:
    JsonPlace(QJsonValue value, QString path) : value_(std::move(value)), path_(std::move(path)) {}

    [[noreturn]] void refuse(const QString& problem) const;
    const QString& path() const { return path_; }
    const QJsonValue& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    JsonPlace field(const QString& key) const;
    JsonPlace at(qsizetype index) const;
    bool has(const QString& key) const;
    // Refuses the first key of the object that is not in the list.
    void allowOnly(std::initializer_list<const char*> keys) const;

    QJsonObject object() const;
    QJsonArray array() const;
    QString string() const;
    bool boolean() const;
    double number() const;
    qint64 integer(qint64 minimum, qint64 maximum) const;
    // [x, y, width, height] with a width and height that are not negative.
    AXRect rect() const;
    ScreenRect screenRect() const;

    // The value of an optional field: nothing when the key is absent.
    std::optional<QString> optionalString(const QString& key) const;
    std::optional<bool> optionalBoolean(const QString& key) const;

private:
    QJsonValue value_;
    QString path_;
};

}  // namespace Platform::Simulated
