#pragma once

#include <tsl/ordered_map.h>
#include <QString>

#include <QHashFunctions>

struct QStringHasher {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

// An insertion-ordered dictionary of text keys (unique) to text values.
using OrderedTextMap = tsl::ordered_map<QString, QString, QStringHasher>;

// One line per pair, in insertion order: the key padded with "." to the longest key's width
// (counted in user-perceived characters), ": ", the value. Lines are joined with "\n".
QString keyValueTable(const OrderedTextMap& pairs);
