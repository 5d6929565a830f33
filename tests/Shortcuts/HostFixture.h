#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <future>
#include <stop_token>

#include "Platform/Intents/IntentCatalog.h"
#include "Platform/Intents/Intents.h"
#include "Platform/Intents/ToyIntents.h"
#include "Shortcuts/ShortcutsHost.h"

namespace HostTest {

// A toy action that changes the simulated desktop: it activates a running application and
// returns the name of the frontmost application afterwards.
struct WexoToy_Activate {
    QString bundleIdentifier;
    static const Platform::IntentDefinitionFor<WexoToy_Activate>& definition();
    QString perform(std::stop_token stop) const;
};

// A toy action with a list result: count paid baskets labelled "Basket 0", "Basket 1", ...
struct WexoToy_MakeBaskets {
    qint64 count = 0;
    static const Platform::IntentDefinitionFor<WexoToy_MakeBaskets>& definition();
    std::vector<Toy::Basket> perform(std::stop_token stop) const;
};

// A toy action with a list result that is cheap to make in bulk: count texts "0", "1", ...
struct WexoToy_MakeLabels {
    qint64 count = 0;
    static const Platform::IntentDefinitionFor<WexoToy_MakeLabels>& definition();
    std::vector<QString> perform(std::stop_token stop) const;
};

// A toy action that activates a running application, then waits until its run is asked to
// stop; started() is ready once it waits. With giveUp it then fails, as a look-up cut short
// by the stop does.
struct WexoToy_ActivateAndWait {
    QString bundleIdentifier;
    bool giveUp = false;
    static const Platform::IntentDefinitionFor<WexoToy_ActivateAndWait>& definition();
    QString perform(std::stop_token stop) const;
    static std::future<void> started();
};

const Platform::IntentCatalog& toyCatalog();

// What one run of the command line gave.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
    QStringList askedFor;  // titles of the actions that asked for confirmation
};

// Runs trevalk-shortcuts commands against a desktop file in a temporary folder.
class HostFixture : public ::testing::Test {
protected:
    // The arguments follow "--desktop <file>" unless the first is "--no-desktop".
    Outcome run(QStringList arguments, bool answer = false);
    // The same, with a stop token given to the host.
    Outcome runWith(std::stop_token stop, QStringList arguments, bool answer = false);
    QString desktopPath() const { return folder_.filePath("desktop.json"); }
    QString writeFile(const QString& name, const QByteArray& contents);
    QJsonObject desktopJson() const;

    QTemporaryDir folder_;
    const Platform::IntentCatalog* catalog_ = &toyCatalog();
    // Runs while a confirmation request waits for its answer.
    std::function<void()> whileAsking_;
};

}  // namespace HostTest
