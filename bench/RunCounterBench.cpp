// A shortcut of N steps run by the trevalk-shortcuts host, each step counted in the defaults
// file, with that file on disk and in memory (tmpfs) side by side. Every step is Filter List of
// Windows on two windows given inline, so no step launches or waits for an application: what
// remains is the host, the action and the count.
//
// The disk here may answer a sync in microseconds; to see a busy or network disk, make every
// sync take 3 ms:
//   strace -f --seccomp-bpf -e trace=fdatasync,fsync
//          -e inject=fdatasync,fsync:delay_exit=3000 -o /dev/null build/bench/RunCounterBench
// (one command line)
// TREVALK_BENCH_DISK names the folder on disk (default: the system's temporary folder) and
// TREVALK_BENCH_MEMORY the one in memory (default: /dev/shm).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Actions/ActionRegistry.h"
#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Simulated/Desktop.h"
#include "Shortcuts/ShortcutsHost.h"

namespace {

enum Location { onDisk, inMemory };

QString folderFor(Location location) {
    const QByteArray chosen =
        qgetenv(location == onDisk ? "TREVALK_BENCH_DISK" : "TREVALK_BENCH_MEMORY");
    if (!chosen.isEmpty()) return QString::fromLocal8Bit(chosen);
    return location == onDisk ? QDir::tempPath() : QStringLiteral("/dev/shm");
}

// The user's folders in a temporary folder; the configuration folder of the suite is a link
// that each case points at a folder on disk or in memory.
class CounterBench {
public:
    static CounterBench& shared() {
        static CounterBench bench;
        return bench;
    }

    void placeDefaults(Location location) {
        const QString link = qEnvironmentVariable("XDG_CONFIG_HOME") + "/com.wexo.trevalk";
        QFile::remove(link);
        QFile::link(location == onDisk ? disk_.path() : memory_.path(), link);
    }

    int run(const QStringList& arguments, QString* output = nullptr) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        Platform::Shortcuts::ShortcutsHost host(ActionRegistry::catalog(), outStream, errStream,
                                                [](const QString&) { return false; });
        const int status = host.execute(QStringList{"--desktop", desktopPath()} + arguments);
        if (output) *output = out;
        return status;
    }

    // A shortcut file of that many steps.
    QString shortcut(qint64 steps) {
        QJsonArray list;
        const QJsonObject step{{"action", "WexoTvk_FilterWindowsList"},
                               {"parameters", QJsonObject{{"windows", windows_}}}};
        for (qint64 i = 0; i < steps; ++i) list.append(step);
        const QString path = home_.path() + QString("/steps-%1.json").arg(steps);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{"steps", list}}).toJson());
        return path;
    }

private:
    CounterBench()
        : disk_(folderFor(onDisk) + "/counter-bench-XXXXXX"),
          memory_(folderFor(inMemory) + "/counter-bench-XXXXXX") {
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = home_.path() + "/" + QString::fromLatin1(name).toLower();
            QDir().mkpath(path);
            qputenv(name, path.toUtf8());
        }
        placeDefaults(onDisk);
        QString listed;
        if (run({"desktop", "reset"}) != 0 ||
            run({"--json", "run", "WexoTvk_ListWindows", "it=com.example.Postbox"}, &listed) != 0)
            qFatal("the bench desktop could not be made");
        windows_ = QJsonDocument::fromJson(listed.toUtf8()).array();
    }
    QString desktopPath() const { return home_.path() + "/desktop.json"; }

    QTemporaryDir home_;
    QTemporaryDir disk_;
    QTemporaryDir memory_;
    QJsonArray windows_;
};

void BM_CountedShortcut(benchmark::State& state) {
    auto& bench = CounterBench::shared();
    const qint64 steps = state.range(0);
    const auto location = Location(state.range(1));
    state.SetLabel(location == onDisk ? "defaults on disk" : "defaults in memory");
    bench.placeDefaults(location);
    const QString shortcut = bench.shortcut(steps);
    for (auto _ : state) {
        const qint64 before = Platform::Defaults::standard().get(Wexo::Keys::actionsCallCount);
        if (bench.run({"run-shortcut", shortcut}) != 0) state.SkipWithError("the shortcut failed");
        state.PauseTiming();
        if (Platform::Defaults::standard().get(Wexo::Keys::actionsCallCount) != before + steps)
            state.SkipWithError("a step was not counted");
        state.ResumeTiming();
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(double(state.iterations() * steps), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CountedShortcut)
    ->ArgsProduct({{100, 1000}, {onDisk, inMemory}})
    ->ArgNames({"steps", "where"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Platform::Simulated::Desktop::install(Platform::Simulated::Desktop::empty());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
