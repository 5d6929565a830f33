#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

// A four-character code such as 'list' or 'ascr', packed big-endian as on the original platform.
using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&code)[5]) {
    return (FourCharCode(std::uint8_t(code[0])) << 24) |
           (FourCharCode(std::uint8_t(code[1])) << 16) |
           (FourCharCode(std::uint8_t(code[2])) << 8) | FourCharCode(std::uint8_t(code[3]));
}

// The code written as its four characters, for printed forms.
QString fourCharCodeText(FourCharCode code);

namespace DescType {
inline constexpr FourCharCode list = fourCharCode("list");
inline constexpr FourCharCode record = fourCharCode("reco");
inline constexpr FourCharCode unicodeText = fourCharCode("utxt");
inline constexpr FourCharCode utf8Text = fourCharCode("utf8");
inline constexpr FourCharCode boolean = fourCharCode("bool");
inline constexpr FourCharCode trueValue = fourCharCode("true");
inline constexpr FourCharCode falseValue = fourCharCode("fals");
inline constexpr FourCharCode int32 = fourCharCode("long");
inline constexpr FourCharCode float64 = fourCharCode("doub");
inline constexpr FourCharCode null = fourCharCode("null");
inline constexpr FourCharCode missingValue = fourCharCode("msng");
inline constexpr FourCharCode appleEvent = fourCharCode("aevt");
}  // namespace DescType

namespace Keyword {
inline constexpr FourCharCode directObject = fourCharCode("----");
inline constexpr FourCharCode subroutineName = fourCharCode("snam");
inline constexpr FourCharCode errorNumber = fourCharCode("errn");
inline constexpr FourCharCode errorString = fourCharCode("errs");
}  // namespace Keyword

namespace EventCode {
inline constexpr FourCharCode appleScriptClass = fourCharCode("ascr");
inline constexpr FourCharCode subroutineCall = fourCharCode("psbr");
}  // namespace EventCode

// A typed value of the event interface: text, Boolean, 32-bit integer, double, null, a list
// (positions count from 1), a record (labelled fields) or an event with keyword parameters.
// A value type: copies are independent.
class AppleEventDescriptor {
public:
    // The null descriptor.
    AppleEventDescriptor();

    static AppleEventDescriptor text(const QString& text);
    static AppleEventDescriptor boolean(bool value);
    static AppleEventDescriptor int32(std::int32_t value);
    static AppleEventDescriptor real(double value);
    static AppleEventDescriptor null();
    static AppleEventDescriptor missingValue();
    static AppleEventDescriptor list();
    static AppleEventDescriptor record();
    // An event of a class and identifier. The target, return identifier (-1: generate one) and
    // transaction identifier (0: any) are kept only so the event reads as it was made.
    static AppleEventDescriptor appleEvent(FourCharCode eventClass, FourCharCode eventID,
                                           std::int16_t returnID = -1,
                                           std::int32_t transactionID = 0);

    FourCharCode descriptorType() const { return type_; }
    bool isList() const { return type_ == DescType::list; }
    bool isRecord() const { return type_ == DescType::record; }
    bool isAppleEvent() const { return type_ == DescType::appleEvent; }

    // Lists and records: the number of items; 0 for other descriptors.
    int numberOfItems() const;
    // Lists: the item at a position counted from 1; nothing when out of range.
    std::optional<AppleEventDescriptor> atIndex(int index) const;
    // Lists: inserts at a position counted from 1; count + 1 (or any position past the end,
    // or 0) appends. Ignored for other descriptors.
    void insertDescriptor(const AppleEventDescriptor& descriptor, int index);

    // Records: labelled fields in the order they were set; setting a label again replaces it.
    void setDescriptor(const QString& label, const AppleEventDescriptor& descriptor);
    std::optional<AppleEventDescriptor> descriptorForLabel(const QString& label) const;
    const std::vector<std::pair<QString, AppleEventDescriptor>>& fields() const;

    // Events: keyword parameters.
    FourCharCode eventClass() const { return eventClass_; }
    FourCharCode eventID() const { return eventID_; }
    std::int16_t returnID() const { return returnID_; }
    std::int32_t transactionID() const { return transactionID_; }
    void setParam(FourCharCode keyword, const AppleEventDescriptor& descriptor);
    std::optional<AppleEventDescriptor> paramForKeyword(FourCharCode keyword) const;

    // Readings. A text is available for text, numbers and Booleans; a Boolean for Booleans,
    // integers (non-zero) and the texts "true"/"false"; an integer for integers, whole doubles
    // in range, Booleans and texts holding a whole number.
    std::optional<QString> stringValue() const;
    std::optional<bool> booleanValue() const;
    std::optional<std::int32_t> int32Value() const;
    std::optional<double> doubleValue() const;

    // The printed form used in logs, for example [ 'true', 'utxt'(""), 'utxt'("[]") ].
    QString description() const;

    bool operator==(const AppleEventDescriptor& other) const;

private:
    FourCharCode type_;
    QString text_;
    bool boolean_ = false;
    std::int32_t integer_ = 0;
    double real_ = 0;
    std::vector<AppleEventDescriptor> items_;
    std::vector<std::pair<QString, AppleEventDescriptor>> fields_;  // record fields, parameters
    FourCharCode eventClass_ = 0;
    FourCharCode eventID_ = 0;
    std::int16_t returnID_ = -1;
    std::int32_t transactionID_ = 0;
};

}  // namespace Platform
