/*
 * Setters store a value and emit its change signal only when the value differs. Construction runs
 * the What's New check, which records the current notes tag on a fresh install or opens the What's
 * New sheet when another tag is stored.
 */
#include "App/AppState.h"

#include <QCoreApplication>
#include <QThread>

#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"

AppState& AppState::shared() {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
    // Allocated once and never deleted, so the reference stays valid through shutdown.
    static AppState* instance = new AppState;
    return *instance;
}

AppState::AppState(QObject* parent) : QObject(parent) {
    // Runs inside the constructor, so a sheet this check opens is signalled before anyone can
    // connect; observers must read selectedSheet().
    checkWhatsNew();
}

void AppState::setSelectedSheet(RootViewSheet sheet) {
    if (sheet == selectedSheet_) return;
    selectedSheet_ = sheet;
    emit selectedSheetChanged(sheet);
}

void AppState::setSelectedView(RootViewTab tab) {
    if (tab == selectedView_) return;
    selectedView_ = tab;
    emit selectedViewChanged(tab);
}

void AppState::setAppUpdateAvailable(bool available) {
    if (available == isAppUpdateAvailable_) return;
    isAppUpdateAvailable_ = available;
    emit isAppUpdateAvailableChanged(available);
}

void AppState::checkWhatsNew() {
    auto& defaults = Platform::Defaults::standard();
    const QString stored = defaults.get(Wexo::Keys::seenWhatsNewWithChecksum);
    if (stored.trimmed().isEmpty()) {
        defaults.set(Wexo::Keys::seenWhatsNewWithChecksum, currentWhatsNewTag);
        return;
    }
    if (stored != currentWhatsNewTag) setSelectedSheet(RootViewSheet::whatsNew);
}
