/*
 * Implements the descriptor value type: each factory starts from the null descriptor and sets the
 * type tag plus only the members that type uses, and every accessor checks the tag first, doing
 * nothing or returning nothing on a mismatch. Lists keep items_ in order, while records and events
 * share fields_, events labelling each parameter with its keyword's four-character text. The
 * readings convert between text, Boolean, integer and double by fixed rules, and operator==
 * compares only the members the tag selects.
 */
#include "Platform/Scripting/AppleEventDescriptor.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

namespace Platform {

// Takes the bytes from the most significant down, each becoming one UTF-16 unit with that byte's
// code point, so fourCharCode("list") prints back as "list" and the order matches fourCharCode's
// packing.
QString fourCharCodeText(FourCharCode code) {
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) text += QChar(char16_t((code >> shift) & 0xff));
    return text;
}

namespace {

// Wraps the text in double quotes with a backslash before each quote or backslash inside: a"b\c
// becomes "a\"b\\c".
QString quoted(const QString& text) {
    QString out = "\"";
    for (const QChar c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

QString shortestNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

AppleEventDescriptor::AppleEventDescriptor() : type_(DescType::null) {}

AppleEventDescriptor AppleEventDescriptor::text(const QString& text) {
    AppleEventDescriptor d;
    d.type_ = DescType::unicodeText;
    d.text_ = text;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::boolean(bool value) {
    AppleEventDescriptor d;
    d.type_ = DescType::boolean;
    d.boolean_ = value;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::int32(std::int32_t value) {
    AppleEventDescriptor d;
    d.type_ = DescType::int32;
    d.integer_ = value;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::real(double value) {
    AppleEventDescriptor d;
    d.type_ = DescType::float64;
    d.real_ = value;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::null() {
    return AppleEventDescriptor();
}

AppleEventDescriptor AppleEventDescriptor::missingValue() {
    AppleEventDescriptor d;
    d.type_ = DescType::missingValue;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::list() {
    AppleEventDescriptor d;
    d.type_ = DescType::list;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::record() {
    AppleEventDescriptor d;
    d.type_ = DescType::record;
    return d;
}

AppleEventDescriptor AppleEventDescriptor::appleEvent(FourCharCode eventClass, FourCharCode eventID,
                                                      std::int16_t returnID,
                                                      std::int32_t transactionID) {
    AppleEventDescriptor d;
    d.type_ = DescType::appleEvent;
    d.eventClass_ = eventClass;
    d.eventID_ = eventID;
    d.returnID_ = returnID;
    d.transactionID_ = transactionID;
    return d;
}

// Records count their fields; events, though they keep parameters in fields_ too, report 0.
int AppleEventDescriptor::numberOfItems() const {
    if (isList()) return int(items_.size());
    if (isRecord()) return int(fields_.size());
    return 0;
}

// Position 1 maps to items_[0]; with three items, atIndex(3) gives the last and atIndex(0) or
// atIndex(4) gives nothing.
std::optional<AppleEventDescriptor> AppleEventDescriptor::atIndex(int index) const {
    if (!isList() || index < 1 || index > int(items_.size())) return std::nullopt;
    return items_[std::size_t(index - 1)];
}

// Every position outside 1..count appends rather than failing: with two items, index 1 inserts in
// front, index 2 before the second, and 0, 3 or 7 push to the end.
void AppleEventDescriptor::insertDescriptor(const AppleEventDescriptor& descriptor, int index) {
    if (!isList()) return;
    if (index < 1 || index > int(items_.size())) {
        items_.push_back(descriptor);
        return;
    }
    items_.insert(items_.begin() + (index - 1), descriptor);
}

void AppleEventDescriptor::setDescriptor(const QString& label,
                                         const AppleEventDescriptor& descriptor) {
    if (!isRecord()) return;
    // Linear search by exact label; a replaced field keeps its original position, so the order
    // stays that of first setting.
    for (auto& field : fields_) {
        if (field.first == label) {
            field.second = descriptor;
            return;
        }
    }
    fields_.emplace_back(label, descriptor);
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::descriptorForLabel(
    const QString& label) const {
    if (!isRecord()) return std::nullopt;
    for (const auto& field : fields_)
        if (field.first == label) return field.second;
    return std::nullopt;
}

const std::vector<std::pair<QString, AppleEventDescriptor>>& AppleEventDescriptor::fields() const {
    return fields_;
}

// Parameters live in fields_ under the keyword's four-character text, so Keyword::directObject is
// stored as "----"; the type check keeps record and event use of fields_ apart.
void AppleEventDescriptor::setParam(FourCharCode keyword, const AppleEventDescriptor& descriptor) {
    if (!isAppleEvent()) return;
    const QString label = fourCharCodeText(keyword);
    for (auto& field : fields_) {
        if (field.first == label) {
            field.second = descriptor;
            return;
        }
    }
    fields_.emplace_back(label, descriptor);
}

std::optional<AppleEventDescriptor> AppleEventDescriptor::paramForKeyword(
    FourCharCode keyword) const {
    if (!isAppleEvent()) return std::nullopt;
    const QString label = fourCharCodeText(keyword);
    for (const auto& field : fields_)
        if (field.first == label) return field.second;
    return std::nullopt;
}

// Null, missing value, lists, records and events have no text; numbers print as in description but
// without the type wrapper, so real 2.5 gives "2.5".
std::optional<QString> AppleEventDescriptor::stringValue() const {
    switch (type_) {
        case DescType::unicodeText:
            return text_;
        case DescType::boolean:
            return boolean_ ? QStringLiteral("true") : QStringLiteral("false");
        case DescType::int32:
            return QString::number(integer_);
        case DescType::float64:
            return shortestNumber(real_);
        default:
            return std::nullopt;
    }
}

// Doubles give nothing; text matches case-insensitively without trimming, so "TRUE" gives true but
// " true" and "yes" give nothing.
std::optional<bool> AppleEventDescriptor::booleanValue() const {
    switch (type_) {
        case DescType::boolean:
            return boolean_;
        case DescType::int32:
            return integer_ != 0;
        case DescType::unicodeText:
            if (text_.compare("true", Qt::CaseInsensitive) == 0) return true;
            if (text_.compare("false", Qt::CaseInsensitive) == 0) return false;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<std::int32_t> AppleEventDescriptor::int32Value() const {
    switch (type_) {
        case DescType::int32:
            return integer_;
        case DescType::boolean:
            return boolean_ ? 1 : 0;
        // Only a finite, whole double inside the int32 range converts: 3.0 gives 3, while 3.5,
        // 3e10 and NaN give nothing.
        case DescType::float64:
            if (std::isfinite(real_) && real_ == std::trunc(real_) &&
                real_ >= std::numeric_limits<std::int32_t>::min() &&
                real_ <= std::numeric_limits<std::int32_t>::max())
                return std::int32_t(real_);
            return std::nullopt;
        case DescType::unicodeText: {
            bool ok = false;
            // Surrounding white space is ignored, but the text must be a whole number: " 42 "
            // gives 42, "4.0" gives nothing.
            const int value = text_.trimmed().toInt(&ok);
            if (ok) return value;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Unlike int32Value, Booleans give nothing here; text is trimmed before parsing, so " 1e3 " gives
// 1000.
std::optional<double> AppleEventDescriptor::doubleValue() const {
    switch (type_) {
        case DescType::float64:
            return real_;
        case DescType::int32:
            return double(integer_);
        case DescType::unicodeText: {
            bool ok = false;
            const double value = text_.trimmed().toDouble(&ok);
            if (ok) return value;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Values print as their quoted type code, with contents in parentheses for text and doubles, and
// integers bare. Containers recurse: an ascr/psbr event whose direct object is text x prints as
// 'ascr'\'psbr'{ '----':'utxt'("x") }, while record labels print unquoted.
QString AppleEventDescriptor::description() const {
    switch (type_) {
        case DescType::unicodeText:
            return "'utxt'(" + quoted(text_) + ")";
        case DescType::boolean:
            return boolean_ ? "'true'" : "'fals'";
        case DescType::int32:
            return QString::number(integer_);
        case DescType::float64:
            return "'doub'(" + shortestNumber(real_) + ")";
        case DescType::null:
            return "'null'";
        case DescType::missingValue:
            return "'msng'";
        case DescType::list: {
            QStringList parts;
            for (const auto& item : items_) parts << item.description();
            return parts.isEmpty() ? "[ ]" : "[ " + parts.join(", ") + " ]";
        }
        case DescType::record:
        case DescType::appleEvent: {
            QStringList parts;
            for (const auto& [label, value] : fields_)
                parts << (isAppleEvent() ? "'" + label + "'" : label) + ":" + value.description();
            const QString body = parts.isEmpty() ? "{ }" : "{ " + parts.join(", ") + " }";
            if (isRecord()) return body;
            return "'" + fourCharCodeText(eventClass_) + "'\\'" + fourCharCodeText(eventID_) + "'" +
                   body;
        }
        default:
            return "'" + fourCharCodeText(type_) + "'";
    }
}

// Different type tags are never equal, even for the same number as int32 and double; within a type
// only its own members count, so all null descriptors are equal, events ignore return and
// transaction identifiers, and fields compare in order, making records set in a different order
// unequal.
bool AppleEventDescriptor::operator==(const AppleEventDescriptor& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case DescType::unicodeText:
            return text_ == other.text_;
        case DescType::boolean:
            return boolean_ == other.boolean_;
        case DescType::int32:
            return integer_ == other.integer_;
        case DescType::float64:
            return real_ == other.real_;
        case DescType::list:
            return items_ == other.items_;
        case DescType::record:
            return fields_ == other.fields_;
        case DescType::appleEvent:
            return eventClass_ == other.eventClass_ && eventID_ == other.eventID_ &&
                   fields_ == other.fields_;
        default:
            return true;
    }
}

}  // namespace Platform
