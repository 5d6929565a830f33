#pragma once

#include <QString>
#include <memory>
#include <span>

struct cmark_node;

namespace Platform {

struct CmarkNodeFree {
    void operator()(cmark_node* node) const;
};

// A parsed cmark-gfm tree, freed with its owner.
using CmarkDocument = std::unique_ptr<cmark_node, CmarkNodeFree>;

// Parses Markdown with cmark-gfm's `options` (CMARK_OPT_…) and the GitHub extensions named
// ("table", "strikethrough", "autolink", "tagfilter", "tasklist").
CmarkDocument parseCmark(const QString& markdown, int options,
                         std::span<const char* const> extensions);

}  // namespace Platform
