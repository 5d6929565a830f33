/*
 * Decodes JSON link files into sections of labelled links and loads them from a bundle.
 * decodeLinkSections checks the structure and stops at the first problem, with a message naming
 * its 1-based position. loadBundledJSON adds locating and reading the file, replacing the decoding
 * detail with a message naming only the file. decodeBundledJSON treats any failure as fatal, and
 * actionsLibraryLinks decodes one such file once for the process. The qHash overloads let both
 * structs serve as hash keys.
 */
#include "Wexo-Helpers.h"

#include <QFile>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

size_t qHash(const ExternalLink& link, size_t seed) {
    return qHashMulti(seed, link.label, link.url);
}

size_t qHash(const ExternalLinkSection& section, size_t seed) {
    // Seeds with the label and link count, then folds in each link in order, so the same links in
    // another order hash differently, just as the defaulted operator== compares them in order.
    size_t hash = qHashMulti(seed, section.label, section.links.size());
    for (const ExternalLink& link : section.links) hash = qHashMulti(hash, link.label, link.url);
    return hash;
}

namespace {

std::expected<QString, QString> requiredText(const QJsonObject& object, const QString& member,
                                             const QString& where) {
    const QJsonValue value = object.value(member);
    // Anything but a string fails, with "missing" only when the member is absent: {"label": 3} in
    // the second section gives section 2: "label" is not a string.
    if (!value.isString())
        return std::unexpected(where + ": \"" + member + "\" is " +
                               (value.isUndefined() ? "missing" : "not a string"));
    return value.toString();
}

}  // namespace

std::expected<QList<ExternalLinkSection>, QString> decodeLinkSections(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Syntax errors are reported before any check of the structure.
    if (error.error != QJsonParseError::NoError)
        return std::unexpected("not JSON: " + error.errorString());
    if (!document.isArray()) return std::unexpected(QStringLiteral("the top level is no array"));

    QList<ExternalLinkSection> sections;
    const QJsonArray array = document.array();
    for (qsizetype s = 0; s < array.size(); ++s) {
        // Positions count from 1, so the third array element is reported as "section 3".
        const QString where = QString("section %1").arg(s + 1);
        if (!array[s].isObject()) return std::unexpected(where + " is no object");
        const QJsonObject object = array[s].toObject();
        ExternalLinkSection section;
        const auto label = requiredText(object, "label", where);
        if (!label) return std::unexpected(label.error());
        section.label = *label;
        const QJsonValue links = object.value("links");
        if (!links.isArray()) return std::unexpected(where + ": \"links\" is no array");
        const QJsonArray linkArray = links.toArray();
        for (qsizetype l = 0; l < linkArray.size(); ++l) {
            // Link positions are appended to the section's, as in "section 2, link 1 is no
            // object".
            const QString linkWhere = where + QString(", link %1").arg(l + 1);
            if (!linkArray[l].isObject()) return std::unexpected(linkWhere + " is no object");
            const QJsonObject linkObject = linkArray[l].toObject();
            const auto linkLabel = requiredText(linkObject, "label", linkWhere);
            if (!linkLabel) return std::unexpected(linkLabel.error());
            const auto url = requiredText(linkObject, "url", linkWhere);
            if (!url) return std::unexpected(url.error());
            section.links.append({*linkLabel, *url});
        }
        sections.append(std::move(section));
    }
    return sections;
}

std::expected<QList<ExternalLinkSection>, QString> loadBundledJSON(const QString& fileName,
                                                                   const Platform::Bundle& bundle) {
    const auto path = bundle.pathForResource(fileName, QString());
    if (!path) return std::unexpected("Failed to locate " + fileName + " in bundle.");
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected("Failed to load " + fileName + " from bundle.");
    const auto sections = decodeLinkSections(file.readAll());
    // The decoder's detailed message is dropped here; only the file name appears in the error.
    if (!sections) return std::unexpected("Failed to decode " + fileName + " from bundle.");
    return *sections;
}

QList<ExternalLinkSection> decodeBundledJSON(const QString& fileName) {
    auto sections = loadBundledJSON(fileName);
    // qFatal ends the program, so the value below is read only on success.
    if (!sections) qFatal("%s", qPrintable(sections.error()));
    return *std::move(sections);
}

const QList<ExternalLinkSection>& actionsLibraryLinks() {
    // Decoded on the first call only; a broken file stops the program at that moment rather than
    // at startup.
    static const QList<ExternalLinkSection> sections =
        decodeBundledJSON(QStringLiteral("ActionsLibraryLinks.json"));
    return sections;
}
