/*
 * Shows a single placeholder label in a padded form, centred in the tab.
 */
#include "Views/SettingsTabView.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Views/ViewStyle.h"

SettingsTabView::SettingsTabView(QWidget* parent) : QWidget(parent) {
    setObjectName("settingsTab");
    auto* form = new QWidget;
    auto* formLayout = new QFormLayout(form);
    const int padding = ViewStyle::defaultPadding;
    formLayout->setContentsMargins(padding, padding, padding, padding);
    formLayout->addRow(new QLabel(tr("Nothing to see here yet")));
    auto* layout = new QVBoxLayout(this);
    // Centred both ways, the form stays in the middle of whatever size the tab widget gives this
    // page.
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(form, 0, Qt::AlignCenter);
}
