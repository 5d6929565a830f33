#include "Platform/Update/Version.h"

#include <QStringView>
#include <vector>

namespace Platform {

namespace {

enum class PartKind { number, text, separator };

struct Part {
    PartKind kind;
    QStringView text;
};

PartKind kindOf(QChar c) {
    // Other scripts' digits would compare by code point, so they count as text.
    if (c >= u'0' && c <= u'9') return PartKind::number;
    if (c.isSpace() || c.isPunct()) return PartKind::separator;
    return PartKind::text;
}

// Runs of digits, runs of other characters, and each separator on its own.
std::vector<Part> split(QStringView version) {
    if (const qsizetype dash = version.indexOf(u'-'); dash >= 0) version = version.left(dash);
    std::vector<Part> parts;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= version.size(); ++i) {
        const bool end = i == version.size();
        if (!end) {
            const PartKind previous = kindOf(version[i - 1]);
            if (kindOf(version[i]) == previous && previous != PartKind::separator) continue;
        }
        if (i > start) parts.push_back({kindOf(version[start]), version.mid(start, i - start)});
        start = i;
    }
    return parts;
}

// Digit runs of any length, compared without converting (build numbers may be long).
std::strong_ordering compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
}

// The rank of a part where the two versions have parts of different kinds.
int rank(PartKind kind) {
    switch (kind) {
        case PartKind::number:
            return 2;
        case PartKind::separator:
            return 1;
        case PartKind::text:
            return 0;
    }
    return 0;
}

bool isZero(const Part& part) {
    return part.kind == PartKind::number && compareNumbers(part.text, u"0") == 0;
}

// How the longer version compares with the shorter one, all common parts being equal: trailing
// separators and zeros add nothing, text first means a pre-release, anything else is newer.
std::strong_ordering compareRest(const std::vector<Part>& longer, size_t from) {
    for (size_t i = from; i < longer.size(); ++i) {
        const Part& part = longer[i];
        if (part.kind == PartKind::separator || isZero(part)) continue;
        return part.kind == PartKind::text ? std::strong_ordering::less
                                           : std::strong_ordering::greater;
    }
    return std::strong_ordering::equal;
}

}  // namespace

std::strong_ordering compareVersions(const QString& a, const QString& b) {
    const std::vector<Part> partsA = split(a);
    const std::vector<Part> partsB = split(b);
    const size_t common = std::min(partsA.size(), partsB.size());
    for (size_t i = 0; i < common; ++i) {
        const Part& partA = partsA[i];
        const Part& partB = partsB[i];
        if (partA.kind != partB.kind) return rank(partA.kind) <=> rank(partB.kind);
        std::strong_ordering order = std::strong_ordering::equal;
        if (partA.kind == PartKind::number) order = compareNumbers(partA.text, partB.text);
        if (partA.kind == PartKind::text) order = partA.text.compare(partB.text) <=> 0;
        if (order != 0) return order;
    }
    if (partsA.size() > common) return compareRest(partsA, common);
    if (partsB.size() > common) return 0 <=> compareRest(partsB, common);
    return std::strong_ordering::equal;
}

}  // namespace Platform
