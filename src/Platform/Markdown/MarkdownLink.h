#pragma once

#include <QString>
#include <vector>

class QTextDocument;

namespace Platform {

// A link in a block's text: where it leads and which characters it covers.
struct MarkdownLink {
    int start = 0;  // the first character's position in the document
    int end = 0;    // one past the last one
    QString target;
    QString text;

    bool operator==(const MarkdownLink&) const = default;

    // The links of a document in reading order; neighbouring runs to the same target (a link
    // with emphasis inside) make one link.
    static std::vector<MarkdownLink> in(const QTextDocument& document);
};

}  // namespace Platform
