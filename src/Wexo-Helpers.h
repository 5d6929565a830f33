#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>

#include "Platform/Bundle/Bundle.h"

// One documentation link: its title and its absolute address (without the referral item).
struct ExternalLink {
    QString label;
    QString url;
    bool operator==(const ExternalLink&) const = default;
};

// A section of documentation links, shown as "Documentation: " and its label.
struct ExternalLinkSection {
    QString label;
    QList<ExternalLink> links;
    bool operator==(const ExternalLinkSection&) const = default;
};

size_t qHash(const ExternalLink& link, size_t seed = 0);
size_t qHash(const ExternalLinkSection& section, size_t seed = 0);

// Decodes a links file: a JSON array of sections, each with "label" and "links", each link with
// "label" and "url", all required and of these types; other members are ignored. The error
// says what is wrong.
std::expected<QList<ExternalLinkSection>, QString> decodeLinkSections(const QByteArray& json);

// Reads and decodes a links file packaged in a bundle; the error is the message of the step that
// failed ("Failed to locate NAME in bundle.", "Failed to load ...", "Failed to decode ...").
std::expected<QList<ExternalLinkSection>, QString> loadBundledJSON(
    const QString& fileName, const Platform::Bundle& bundle = Platform::Bundle::main());

// The same, for a file packaged with the program itself: a failure means a damaged build, and
// stops the program with the step's message.
QList<ExternalLinkSection> decodeBundledJSON(const QString& fileName);

// The documentation links packaged as "ActionsLibraryLinks.json", decoded once.
const QList<ExternalLinkSection>& actionsLibraryLinks();
