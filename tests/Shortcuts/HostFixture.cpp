/*
 * Defines the toy actions the host tests run and a fixture that runs the command-line host
 * in-process and captures what each run gives. Each toy action pairs a lazily built static
 * definition (identifier, title, parameters, summary) with a perform method. toyCatalog gathers
 * six definitions for the fixture's default catalog. runWith adds the desktop option, collects
 * standard output, standard error and confirmation titles into an Outcome, and answers every
 * confirmation with a fixed answer. WexoToy_ActivateAndWait and started() share a file-scope
 * promise under a mutex: a test calls started() before a run, and perform fulfils it once the
 * action is about to block.
 */
#include "HostFixture.h"

#include <condition_variable>
#include <mutex>

#include "Platform/Workspace/Workspace.h"

namespace HostTest {

// The definition is a function-local static, so it is built once on first call and the reference
// stays valid for the whole program; catalogs keep pointers to it.
const Platform::IntentDefinitionFor<WexoToy_Activate>& WexoToy_Activate::definition() {
    using Self = WexoToy_Activate;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_Activate",
        "Activate (β)",
        {Platform::parameter(&Self::bundleIdentifier, "bundleIdentifier", "App")},
        Platform::Summary<Self>({"Activate ", &Self::bundleIdentifier})};
    return definition;
}

QString WexoToy_Activate::perform(std::stop_token) const {
    // Every running application with a matching identifier is activated; when none matches,
    // nothing changes and the result is just whatever was already frontmost.
    for (const auto& application : Platform::workspace()->runningApplications())
        if (application->bundleIdentifier() == bundleIdentifier) application->activate();
    const auto frontmost = Platform::workspace()->frontmostApplication();
    // With no frontmost application the result is a null QString; with one that has no localized
    // name it is empty text.
    return frontmost ? frontmost->localizedName().value_or("") : QString();
}

const Platform::IntentDefinitionFor<WexoToy_MakeBaskets>& WexoToy_MakeBaskets::definition() {
    using Self = WexoToy_MakeBaskets;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_MakeBaskets",
        "Make Baskets (β)",
        {Platform::parameter(&Self::count, "count", "Count")},
        Platform::Summary<Self>({"Make ", &Self::count, " baskets"})};
    return definition;
}

std::vector<Toy::Basket> WexoToy_MakeBaskets::perform(std::stop_token) const {
    // Negative counts clamp to zero before the size_t conversion, so count -3 gives an empty list
    // rather than an enormous size.
    std::vector<Toy::Basket> baskets(std::size_t(std::max<qint64>(count, 0)));
    for (std::size_t i = 0; i < baskets.size(); ++i) {
        // Labels count from zero: count 3 gives "Basket 0", "Basket 1" and "Basket 2", all marked
        // paid.
        baskets[i].label = QStringLiteral("Basket %1").arg(i);
        baskets[i].isPaid = true;
    }
    return baskets;
}

const Platform::IntentDefinitionFor<WexoToy_MakeLabels>& WexoToy_MakeLabels::definition() {
    using Self = WexoToy_MakeLabels;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_MakeLabels",
        "Make Labels (β)",
        {Platform::parameter(&Self::count, "count", "Count")},
        Platform::Summary<Self>({"Make ", &Self::count, " labels"})};
    return definition;
}

std::vector<QString> WexoToy_MakeLabels::perform(std::stop_token) const {
    std::vector<QString> labels(std::size_t(std::max<qint64>(count, 0)));
    // Count 3 gives "0", "1" and "2".
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = QString::number(i);
    return labels;
}

namespace {
// Guards waiting, which started() replaces on the test's thread while perform fulfils it on the
// run's thread.
std::mutex waitMutex;
std::promise<void> waiting;
}  // namespace

const Platform::IntentDefinitionFor<WexoToy_ActivateAndWait>&
WexoToy_ActivateAndWait::definition() {
    using Self = WexoToy_ActivateAndWait;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_ActivateAndWait",
        "Activate and Wait (β)",
        {Platform::parameter(&Self::bundleIdentifier, "bundleIdentifier", "App"),
         Platform::parameter(&Self::giveUp, "giveUp", "Give up when stopped").defaultValue(false)},
        Platform::Summary<Self>({"Activate ", &Self::bundleIdentifier, "\nand wait"})};
    return definition;
}

QString WexoToy_ActivateAndWait::perform(std::stop_token stop) const {
    // The activation happens and the frontmost name is taken before the wait, so the returned name
    // reflects the desktop as it was before the stop.
    const QString frontmost = WexoToy_Activate{bundleIdentifier}.perform(stop);
    std::mutex mutex;
    std::condition_variable_any wake;
    // This mutex and condition variable exist only for the stop-aware wait below; nothing ever
    // notifies them.
    std::unique_lock lock(mutex);
    {
        std::lock_guard guard(waitMutex);
        // set_value throws std::future_error if this promise was already fulfilled, so started()
        // must be called before every run of this action.
        waiting.set_value();
    }
    // The predicate never becomes true, so the wait ends only once a stop is requested on the
    // token.
    wake.wait(lock, stop, [] { return false; });
    // Reports failure through WexoToy_Fail with a fixed message, as a look-up cut short by the
    // stop would.
    if (giveUp) Toy::WexoToy_Fail{"The requested item couldn't be found"}.perform(stop);
    return frontmost + " until stopped";
}

// A fresh promise gives each run a future that is not yet ready; call this before the run starts.
std::future<void> WexoToy_ActivateAndWait::started() {
    std::lock_guard guard(waitMutex);
    waiting = std::promise<void>();
    return waiting.get_future();
}

const Platform::IntentCatalog& toyCatalog() {
    // WexoToy_ActivateAndWait is not in this catalog; tests that need it point catalog_ at a
    // catalog of their own.
    static const Platform::IntentCatalog catalog{{
        &Toy::WexoToy_FillBasket::definition(),
        &Toy::WexoToy_PickBaskets::definition(),
        &Toy::WexoToy_Fail::definition(),
        &WexoToy_Activate::definition(),
        &WexoToy_MakeBaskets::definition(),
        &WexoToy_MakeLabels::definition(),
    }};
    return catalog;
}

Outcome HostFixture::run(QStringList arguments, bool answer) {
    // A default-constructed stop_token has no stop state, so no stop can ever be requested in this
    // run.
    return runWith({}, std::move(arguments), answer);
}

Outcome HostFixture::runWith(std::stop_token stop, QStringList arguments, bool answer) {
    // Only a leading "--no-desktop" suppresses the option and is itself removed; otherwise
    // {"desktop", "show"} becomes {"--desktop", "<folder>/desktop.json", "desktop", "show"}.
    if (!arguments.isEmpty() && arguments.first() == "--no-desktop")
        arguments.removeFirst();
    else
        arguments = QStringList{"--desktop", desktopPath()} + arguments;
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    // The host writes into the Outcome's strings; each confirmation request records its title,
    // runs whileAsking_ when set, then returns the fixed answer.
    Platform::Shortcuts::ShortcutsHost host(
        *catalog_, out, err,
        [&](const QString& title) {
            outcome.askedFor << title;
            if (whileAsking_) whileAsking_();
            return answer;
        },
        stop);
    outcome.status = host.execute(arguments);
    return outcome;
}

QString HostFixture::writeFile(const QString& name, const QByteArray& contents) {
    QFile file(folder_.filePath(name));
    // A failed open is recorded as a test failure, but the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

QJsonObject HostFixture::desktopJson() const {
    QFile file(desktopPath());
    // A missing or unreadable file gives an empty object, and so does content that does not parse
    // as a JSON object.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace HostTest
