/*
 * Implements the typed readers of JsonPlace. Each accessor checks the JSON type it needs and
 * otherwise throws a Refusal carrying the place's path and the problem. field and at extend that
 * path, giving forms such as "applications[0].windows[1].title", so a refusal deep in the file
 * says where it arose. Composite readers such as rect build on the simple ones.
 */
#include "Platform/Simulated/JsonFields.h"

#include <QStringList>
#include <cmath>

namespace Platform::Simulated {

void JsonPlace::refuse(const QString& problem) const {
    throw Refusal{path_, problem};
}

JsonPlace JsonPlace::field(const QString& key) const {
    // A missing key gives an undefined value rather than a refusal. Callers either check has first
    // or let the typed reader refuse it.
    return JsonPlace(object().value(key), path_.isEmpty() ? key : path_ + "." + key);
}

JsonPlace JsonPlace::at(qsizetype index) const {
    return JsonPlace(array().at(index), path_ + "[" + QString::number(index) + "]");
}

bool JsonPlace::has(const QString& key) const {
    return object().contains(key);
}

void JsonPlace::allowOnly(std::initializer_list<const char*> keys) const {
    const QJsonObject o = object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == QLatin1String(key);
        // The refusal is placed at the unknown key's own path rather than at the object.
        if (!known) field(it.key()).refuse("unknown key \"" + it.key() + "\"");
    }
}

QJsonObject JsonPlace::object() const {
    if (!value_.isObject()) refuse("expected an object");
    return value_.toObject();
}

QJsonArray JsonPlace::array() const {
    if (!value_.isArray()) refuse("expected an array");
    return value_.toArray();
}

QString JsonPlace::string() const {
    if (!value_.isString()) refuse("expected a text");
    return value_.toString();
}

bool JsonPlace::boolean() const {
    if (!value_.isBool()) refuse("expected true or false");
    return value_.toBool();
}

double JsonPlace::number() const {
    if (!value_.isDouble()) refuse("expected a number");
    return value_.toDouble();
}

qint64 JsonPlace::integer(qint64 minimum, qint64 maximum) const {
    // Requires a whole number within the inclusive bounds, compared as doubles. Against bounds 0
    // to 100, both 2.5 and 101 are refused.
    const double n = number();
    if (n != std::floor(n) || n < double(minimum) || n > double(maximum))
        refuse(QString("expected a whole number from %1 to %2").arg(minimum).arg(maximum));
    return qint64(n);
}

AXRect JsonPlace::rect() const {
    const QJsonArray a = array();
    if (a.size() != 4) refuse("expected [x, y, width, height]");
    double parts[4];
    // Each part is read through at, so a non-number is refused at its own index, such as
    // "frame[2]".
    for (int i = 0; i < 4; ++i) parts[i] = at(i).number();
    if (parts[2] < 0 || parts[3] < 0) refuse("width and height must not be negative");
    return AXRect{{parts[0], parts[1]}, {parts[2], parts[3]}};
}

ScreenRect JsonPlace::screenRect() const {
    const AXRect r = rect();
    return ScreenRect{r.origin.x, r.origin.y, r.size.width, r.size.height};
}

std::optional<QString> JsonPlace::optionalString(const QString& key) const {
    if (!has(key)) return std::nullopt;
    return field(key).string();
}

std::optional<bool> JsonPlace::optionalBoolean(const QString& key) const {
    if (!has(key)) return std::nullopt;
    return field(key).boolean();
}

}  // namespace Platform::Simulated
