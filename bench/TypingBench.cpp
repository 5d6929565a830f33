// Simulate Typing end to end: the action builds its keystroke script, the runner writes and runs
// it, and System Events types every character into the focused text area of a simulated
// application. Reports the time per run (real time, and the CPU time of all the process's
// threads) and, as "chars_per_second", the typing rate, as the mean, median and spread of three
// repetitions: on a loaded machine single runs are uneven.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "Actions/Keyboard/SimulateTyping.h"
#include "Platform/Simulated/Desktop.h"

namespace {

using Platform::Simulated::Desktop;

// The user's folders (the scripts folder, the defaults that count runs) lie in a temporary
// folder, so the bench leaves nothing behind.
class TypingDesktop {
public:
    static TypingDesktop& shared() {
        static TypingDesktop desktop;
        return desktop;
    }

    // A fresh desktop whose editor has an empty, focused text area.
    void reset() {
        const QJsonObject json{
            {"permissions", QJsonObject{{"accessibility", true}, {"automation", "granted"}}},
            {"frontmost", "com.example.editor"},
            {"applications",
             QJsonArray{QJsonObject{
                 {"bundleIdentifier", "com.example.editor"},
                 {"name", "Editor"},
                 {"running", true},
                 {"pid", 600},
                 {"windows", QJsonArray{QJsonObject{
                                 {"number", 10},
                                 {"title", "Notes"},
                                 {"children", QJsonArray{QJsonObject{{"role", "AXTextArea"},
                                                                     {"value", ""},
                                                                     {"focused", true}}}}}}},
                 {"focusedWindow", 10}}}}};
        auto loaded =
            Desktop::fromJson(QJsonDocument(json).toJson(), "typing desktop", folder_.path());
        if (!loaded) qFatal("typing desktop refused: %s", qPrintable(loaded.error()));
        desktop_ = *loaded;
        Desktop::install(desktop_);
    }

    QString typed() const {
        return desktop_->toJson()["applications"][0]["windows"][0]["children"][0]["value"]
            .toString();
    }

private:
    TypingDesktop() {
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = folder_.path() + "/" + QString::fromLatin1(name).toLower();
            QDir().mkpath(path);
            qputenv(name, path.toUtf8());
        }
    }
    QTemporaryDir folder_;
    std::shared_ptr<Desktop> desktop_;
};

// Letters, digits, blanks, punctuation and a line break, as prose has them.
QString sampleText(qsizetype length) {
    const QString pattern =
        QStringLiteral("The quick brown fox, 42 \"jumps\" over\nthe lazy dog. ");
    QString text;
    text.reserve(length);
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

void BM_SimulateTyping(benchmark::State& state) {
    auto& desktop = TypingDesktop::shared();
    WexoTvk_SimulateTyping action;
    action.it = InteractionTarget::focussed();
    action.characters = sampleText(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        desktop.reset();
        state.ResumeTiming();
        action.perform({});
        state.PauseTiming();
        if (desktop.typed() != action.characters) state.SkipWithError("the text arrived changed");
        state.ResumeTiming();
    }
    state.counters["chars_per_second"] = benchmark::Counter(
        double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SimulateTyping)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
