/*
 * Wraps cmark-gfm parsing in one call that returns an owning tree. The parser is created, given
 * the extensions that were asked for, fed the text as UTF-8 and freed before the call returns,
 * while the finished tree lives on in its unique_ptr.
 */
#include "Platform/Markdown/CmarkDocument.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <mutex>

namespace Platform {

void CmarkNodeFree::operator()(cmark_node* node) const {
    cmark_node_free(node);
}

CmarkDocument parseCmark(const QString& markdown, int options,
                         std::span<const char* const> extensions) {
    static std::once_flag registered;
    // The core extensions are registered before any of them is looked up by name; call_once runs
    // the registration exactly once, even when parses start on several threads.
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    const std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(cmark_parser_new(options),
                                                                        cmark_parser_free);
    for (const char* name : extensions)
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(parser.get(), utf8.constData(), size_t(utf8.size()));
    return CmarkDocument(cmark_parser_finish(parser.get()));
}

}  // namespace Platform
