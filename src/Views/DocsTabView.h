#pragma once

#include <QList>
#include <QWidget>

#include "Wexo-Helpers.h"

class InsetList;

// The Docs tab: help and support links, then one section per documentation links section.
class DocsTabView : public QWidget {
    Q_OBJECT
public:
    explicit DocsTabView(QList<ExternalLinkSection> linkSections, QWidget* parent = nullptr);

    const QList<ExternalLinkSection>& linkSections() const { return linkSections_; }
    InsetList* list() const { return list_; }

private:
    QList<ExternalLinkSection> linkSections_;
    InsetList* list_;
};
