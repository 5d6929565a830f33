// Menu and button look-ups against a simulated application with a large menu bar (10 menus,
// about 2,000 items, three levels of sub-menus) and a window of 500 elements. Reports the time
// per look-up and, as "ax_calls", the accessibility calls one look-up makes (each of which is a
// round trip to the target application on a real desktop).

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeButton.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"
#include "Platform/Simulated/Desktop.h"

namespace {

using Platform::Simulated::Desktop;

// Bundle identifier of the one simulated application; BigDesktop registers the application under
// it and app() looks it up by it, so both sides must use this same value.
const QString kBundle = QStringLiteral("com.example.Big");

// Level-1 menus hold 20 items, every fifth opening a sub-menu of 20 items, of which the first
// and the eleventh open one of 12 items: 196 items under each of the 10 menus.
QJsonArray items(const QString& prefix, int count, const std::function<int(int)>& submenuSize,
                 const std::function<QJsonArray(const QString&, int)>& submenu) {
    // Each title extends its parent's, so item i under "Item 9.15" is "Item 9.15.i".
    // submenuSize(i) decides whether item i opens a sub-menu, and submenu builds that sub-menu
    // from the title and the size. leaves passes an empty submenu, which is never called because
    // none returns 0 for every index.
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("%1.%2").arg(prefix).arg(i);
        QJsonObject item{{"title", title}};
        if (submenuSize(i) > 0) item["items"] = submenu(title, submenuSize(i));
        list.append(item);
    }
    return list;
}

QJsonArray largeMenuBar() {
    const auto none = [](int) { return 0; };
    const auto leaves = [&](const QString& prefix, int count) {
        return items(prefix, count, none, {});
    };
    // level2 and leaves capture by reference, but items calls them before largeMenuBar returns, so
    // the captured lambdas are still alive when used.
    const auto level2 = [&](const QString& prefix, int count) {
        return items(
            prefix, count, [](int i) { return i == 0 || i == 10 ? 12 : 0; }, leaves);
    };
    QJsonArray menus;
    // Items 0, 5, 10 and 15 of each menu open 20 level-2 items, and items 0 and 10 of those open
    // 12 leaves: 20 + 4 × 20 + 4 × 2 × 12 = 196 items per menu, 1,960 in all.
    for (int m = 0; m < 10; ++m) {
        const QString prefix = QStringLiteral("Item %1").arg(m);
        // Menu m's level-1 items are titled "Item m.i", which is how kDeepPath reaches leaf 11
        // under level-2 item 10 under item 15 of Menu 9.
        menus.append(QJsonObject{
            {"title", QStringLiteral("Menu %1").arg(m)},
            {"items", items(
                          prefix, 20, [](int i) { return i % 5 == 0 ? 20 : 0; }, level2)}});
    }
    return menus;
}

// 500 elements: 100 groups of a text and four buttons, the wanted button last.
QJsonArray largeWindowContent() {
    QJsonArray groups;
    // Each group is one element with four children, a text and three buttons, so 100 × 5 = 500
    // elements. The last button built is "Button 99.2", the one BM_ButtonSearch500 looks for.
    for (int g = 0; g < 100; ++g) {
        QJsonArray children{QJsonObject{{"role", "AXStaticText"}, {"value", "Label"}}};
        for (int b = 0; b < 3; ++b)
            children.append(QJsonObject{{"role", "AXButton"},
                                        {"title", QStringLiteral("Button %1.%2").arg(g).arg(b)}});
        groups.append(QJsonObject{{"role", "AXGroup"}, {"children", children}});
    }
    return groups;
}

class BigDesktop {
public:
    // Built on first use and kept for the whole run, so every benchmark shares one loaded desktop
    // and the JSON is parsed only once.
    static BigDesktop& shared() {
        static BigDesktop desktop;
        return desktop;
    }
    Desktop& desktop() { return *desktop_; }
    Platform::RunningApplicationRef app() { return runningApplicationForTarget(kBundle); }

private:
    // Window 900 is both main and focused, which is the window the AXFocusedWindow look-up
    // reaches. A desktop that fails to load ends the process, since no look-up can run without it.
    BigDesktop() {
        const QJsonObject json{
            {"applications",
             QJsonArray{QJsonObject{
                 {"bundleIdentifier", kBundle},
                 {"name", "Big"},
                 {"running", true},
                 {"pid", 800},
                 {"menuBar", largeMenuBar()},
                 {"windows",
                  QJsonArray{QJsonObject{
                      {"number", 900}, {"title", "Main"}, {"children", largeWindowContent()}}}},
                 {"mainWindow", 900},
                 {"focusedWindow", 900}}}}};
        auto loaded =
            Desktop::fromJson(QJsonDocument(json).toJson(), "benchmark desktop", folder_.path());
        if (!loaded) {
            qFatal("benchmark desktop refused: %s", qPrintable(loaded.error()));
        }
        desktop_ = *loaded;
        Desktop::install(desktop_);
    }
    // Constructed before the body passes its path to fromJson and, being declared first, destroyed
    // after desktop_.
    QTemporaryDir folder_;
    std::shared_ptr<Desktop> desktop_;
};

// Runs one look-up per iteration and reports the accessibility calls it made.
template <class Lookup>
void measure(benchmark::State& state, Lookup lookup) {
    auto& big = BigDesktop::shared();
    const auto app = big.app();
    // Resetting after app() leaves out the calls made by earlier benchmarks and by the application
    // look-up. kAvgIterations then divides the total by the iteration count, so 3,000 calls over
    // 1,000 iterations report 3.
    big.desktop().resetCallCounts();
    for (auto _ : state) {
        auto found = lookup(app);
        if (!found) state.SkipWithError("look-up failed");
        benchmark::DoNotOptimize(found);
    }
    state.counters["ax_calls"] = benchmark::Counter(double(big.desktop().callCounts().total()),
                                                    benchmark::Counter::kAvgIterations);
}

void BM_TitleSearchHitNearEnd(benchmark::State& state) {
    measure(state, [](const Platform::RunningApplicationRef& app) {
        // Exact match on the last level-1 item of the last menu.
        return findMenuItemByTitle(app, "Item 9.19", false, StringFilterEnum::isExactly, {})
            .has_value();
    });
}

void BM_TitleSearchMiss(benchmark::State& state) {
    measure(state, [](const Platform::RunningApplicationRef& app) {
        // The miss is the expected result: the lambda is true only for menuItemNotFound, so any
        // other error counts as a failed look-up.
        return findMenuItemByTitle(app, "No Such Item", false, StringFilterEnum::contains, {})
                   .error() == AxeError::menuItemNotFound;
    });
}

void BM_TitleSearchRegexMiss(benchmark::State& state) {
    measure(state, [](const Platform::RunningApplicationRef& app) {
        return findMenuItemByTitle(app, "^No Such", true, StringFilterEnum::regex, {}).error() ==
               AxeError::menuItemNotFound;
    });
}

const QString kDeepPath = QStringLiteral("Menu 9 > Item 9.15 > Item 9.15.10 > Item 9.15.10.11");

void BM_PathWalk(benchmark::State& state) {
    measure(state, [](const Platform::RunningApplicationRef& app) {
        return findMenuItemByPath(app, kDeepPath, false, {}).has_value();
    });
}

void BM_ReferenceResolution(benchmark::State& state) {
    // The path is resolved and made into an entity once, before measure resets the counts, so only
    // re-resolving the stored reference is timed and counted.
    const auto item = findMenuItemByPath(BigDesktop::shared().app(), kDeepPath, false, {});
    const auto entity = MenuItemEntity::fromMenuItem(*item.value()).value();
    measure(state, [&](const Platform::RunningApplicationRef&) {
        return entity.axeMenuItem({}) != nullptr;
    });
}

void BM_ButtonSearch500(benchmark::State& state) {
    measure(state, [](const Platform::RunningApplicationRef& app) {
        // The focused window is fetched anew in every iteration, so its calls are counted along
        // with the button search.
        const auto window = AxeApp::make(app)->windowForAttribute("AXFocusedWindow");
        return window && window->findButton("Button 99.2", false, false, {}).has_value();
    });
}

BENCHMARK(BM_TitleSearchHitNearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleSearchMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleSearchRegexMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceResolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonSearch500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
