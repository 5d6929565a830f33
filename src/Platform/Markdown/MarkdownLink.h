#pragma once

#include <QString>
#include <vector>

class QTextDocument;

namespace Platform {

// A link in a block's text: where it leads and which characters it covers, in the document and
// in the text as written (emoji objects as their emoji, without the breaks of long words).
struct MarkdownLink {
    int start = 0;  // the first character's position in the document
    int end = 0;    // one past the last one
    int textStart = 0;
    int textEnd = 0;
    QString target;
    QString text;  // as written

    bool operator==(const MarkdownLink&) const = default;

    // The links of a document in reading order; neighbouring runs to the same target (a link
    // with emphasis inside) make one link. `withoutWordBreaks`: the document holds breaks the
    // view gave long words.
    static std::vector<MarkdownLink> in(const QTextDocument& document,
                                        bool withoutWordBreaks = false);
};

}  // namespace Platform
