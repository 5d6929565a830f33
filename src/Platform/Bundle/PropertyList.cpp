/*
 * Converts a libplist tree into Qt values by walking it recursively. parsePropertyList() parses
 * the bytes and owns the root until the walk ends. toVariant() maps each node type, recursing into
 * arrays and dictionaries. Strings and keys are read by pointer and length so that text holding
 * U+0000 survives, and node types without a case become an invalid QVariant.
 */
#include "Platform/Bundle/PropertyList.h"

#include <plist/plist.h>

#include <memory>

namespace Platform {

namespace {

// A dictionary key's text. The library reads keys only by a copy that aborts when the key
// holds U+0000, so the key goes through the binary form, which reads back as a plain string.
QString keyText(plist_t keyNode) {
    char* bytes = nullptr;
    uint32_t size = 0;
    plist_to_bin(keyNode, &bytes, &size);
    if (!bytes) return {};
    plist_t copy = nullptr;
    plist_from_bin(bytes, size, &copy);
    free(bytes);
    if (!copy) return {};
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(copy, &length);
    // Passing the length keeps embedded U+0000 characters in the text; a null pointer gives the
    // empty string.
    QString key = QString::fromUtf8(text, text ? qsizetype(length) : 0);
    plist_free(copy);
    return key;
}

QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            // By pointer and length: the copying read aborts on a string holding U+0000.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return QString::fromUtf8(text, text ? qsizetype(length) : 0);
        }
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return bool(value);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // Every integer comes out as qulonglong, never as a signed type.
            return QVariant::fromValue<qulonglong>(value);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            QByteArray value(bytes, qsizetype(length));
            // The library hands out its own copy of the bytes, which is freed once QByteArray has
            // copied them.
            free(bytes);
            return value;
        }
        case PLIST_ARRAY: {
            QVariantList list;
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                list.append(toVariant(plist_array_get_item(node, i)));
            return list;
        }
        case PLIST_DICT: {
            QVariantMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                plist_t value = nullptr;
                // The loop ends when no value comes back, and the key is read from the value node
                // itself rather than from the iterator.
                plist_dict_next_item(node, it, nullptr, &value);
                if (!value) break;
                // QVariantMap keeps one value per key: a later item with the same key text,
                // including two keys that both read as empty, replaces the earlier one.
                map.insert(keyText(plist_dict_item_get_key(value)), toVariant(value));
            }
            free(it);
            return map;
        }
        default:
            return {};
    }
}

}  // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root) return std::nullopt;
    // The tree is freed when this returns, after toVariant has copied everything out of it.
    std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    return toVariant(root);
}

}  // namespace Platform
