/*
 * Builds an aligned two-column text: a first pass finds the widest key in user-perceived
 * characters, and a second pads each key with dots to that width.
 */
#include "Core/Services/KeyValueTable.h"

#include <QStringList>
#include <algorithm>

#include "Core/Services/CharacterCount.h"

QString keyValueTable(const OrderedTextMap& pairs) {
    qsizetype width = 0;
    for (const auto& [key, value] : pairs) width = std::max(width, characterCount(key));
    QStringList lines;
    for (const auto& [key, value] : pairs)
        lines << key + QString(width - characterCount(key), '.') + ": " + value;
    return lines.join('\n');
}
