// Start-up: the time from starting a process to the first painted frame of its window, and its
// resident memory then, for the worksheet and for a minimal Qt window in the same run; and the
// worksheet opening a kept worksheet of 100,000 segments of ink against opening with nothing
// kept. Each sample is a fresh process (this program started again with --child), so that
// loading the libraries and fonts counts as it does for a pupil. The worksheet keeps its work
// in a state folder of the benchmark's own (XDG_STATE_HOME), as the program does in the user's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/qt_app.h"
#include "ui/application.h"
#include "ui/form1.h"
#include "ui/work_keeper.h"

extern char** environ;

namespace {

double monotonicMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    }
    return 0;
}

// Reports the moment the window has painted its first frame, then quits.
class FirstFrame : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // Let the paint finish before reading the clock and the memory.
            QTimer::singleShot(0, [] {
                std::printf("%.3f %.3f\n", monotonicMs(), residentMiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool reported_ = false;
};

int runChild(const std::string& which, int argc, char** argv) {
    QApplication app(argc, argv);
    FirstFrame probe;
    std::unique_ptr<QWidget> window;
    if (which == "worksheet") {
        ui::prepareApplication(app);
        window = std::make_unique<ui::Form1>(
            std::make_unique<ui::WorkKeeper>(ui::WorkKeeper::programStateFolder()));
    } else {
        window = std::make_unique<QWidget>();
        window->resize(1351, 700);
    }
    window->installEventFilter(&probe);
    window->show();
    return QApplication::exec();
}

struct Sample {
    double ms = 0;
    double mib = 0;
};

Sample spawnChild(const char* which, const std::string& stateHome) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return {};
    }
    std::string childArg = std::string("--child=") + which;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* args[] = {self, childArg.data(), nullptr};
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    const double started = monotonicMs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Sample s;
    if (rc == 0) {
        char line[128] = {};
        FILE* out = fdopen(pipeFds[0], "r");
        double at = 0;
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr &&
            std::sscanf(line, "%lf %lf", &at, &s.mib) == 2) {
            s.ms = at - started;
        }
        if (out != nullptr) {
            std::fclose(out);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(pipeFds[0]);
    }
    return s;
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The machine is shared: a burst of other work slows a whole pair of start-ups, not one of
// them. So the ratio is taken within each pair, started back to back in turn, and the figure
// is the median of those ratios.
void BM_StartupToFirstFrame(benchmark::State& state) {
    QTemporaryDir nothingKept;
    const std::string empty = QFile::encodeName(nothingKept.path()).toStdString();
    std::vector<double> worksheetMs, minimalMs, ratios, worksheetMiB, minimalMiB;
    bool minimalFirst = true;
    for (auto _ : state) {
        Sample w, m;
        if (minimalFirst) {
            m = spawnChild("minimal", empty);
            w = spawnChild("worksheet", empty);
        } else {
            w = spawnChild("worksheet", empty);
            m = spawnChild("minimal", empty);
        }
        minimalFirst = !minimalFirst;
        worksheetMs.push_back(w.ms);
        minimalMs.push_back(m.ms);
        ratios.push_back(m.ms > 0 ? w.ms / m.ms : 0);
        worksheetMiB.push_back(w.mib);
        minimalMiB.push_back(m.mib);
    }
    const double wMiB = medianOf(worksheetMiB), mMiB = medianOf(minimalMiB);
    state.counters["worksheet_ms"] = medianOf(worksheetMs);
    state.counters["minimal_ms"] = medianOf(minimalMs);
    state.counters["time_ratio"] = medianOf(ratios);  // target: at most 2
    state.counters["worksheet_MiB"] = wMiB;
    state.counters["minimal_MiB"] = mMiB;
    state.counters["extra_MiB"] = wMiB - mMiB;  // target: at most 12
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(15)->Unit(benchmark::kMillisecond);

// Keeps in `stateHome` the work of 100 strokes of 1,000 segments each, as the program would.
bool keepMuchInk(const QString& stateHome) {
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome));
    worksheet::testing::qtApp();
    ui::Form1 form(std::make_unique<ui::WorkKeeper>(ui::WorkKeeper::programStateFolder()));
    form.findChild<QAbstractButton*>(QStringLiteral("Command3"))->click();
    std::mt19937 random(9);
    std::uniform_real_distribution<float> x(0, 1094), y(0, 638), step(-6, 6);
    constexpr int kLeft = 1;
    for (int stroke = 0; stroke < 100; ++stroke) {
        float px = x(random), py = y(random);
        form.pointerEvent(ui::PointerEvent::down, kLeft, 0, px, py);
        for (int i = 0; i < 1000; ++i) {
            px = std::clamp(px + step(random), 0.0f, 1094.0f);
            py = std::clamp(py + step(random), 0.0f, 638.0f);
            form.pointerEvent(ui::PointerEvent::move, kLeft, 0, px, py);
        }
        form.pointerEvent(ui::PointerEvent::up, kLeft, 0, px, py);
    }
    form.workKeeper()->waitUntilWritten();
    return form.worksheet().ink.segments() == 100'000;
}

// Opening the kept worksheet of 100,000 segments to its first frame, against opening with
// nothing kept, in pairs started back to back in turn; the median of the differences.
// Target: at most 50 ms more.
void BM_OpenKeptWorkToFirstFrame(benchmark::State& state) {
    QTemporaryDir nothingKept, muchKept;
    const std::string empty = QFile::encodeName(nothingKept.path()).toStdString();
    const std::string kept = QFile::encodeName(muchKept.path()).toStdString();
    if (!keepMuchInk(muchKept.path())) {
        state.SkipWithError("the work was not kept");
        return;
    }
    std::vector<double> emptyMs, keptMs, extra;
    bool emptyFirst = true;
    for (auto _ : state) {
        Sample e, k;
        if (emptyFirst) {
            e = spawnChild("worksheet", empty);
            k = spawnChild("worksheet", kept);
        } else {
            k = spawnChild("worksheet", kept);
            e = spawnChild("worksheet", empty);
        }
        emptyFirst = !emptyFirst;
        emptyMs.push_back(e.ms);
        keptMs.push_back(k.ms);
        extra.push_back(k.ms - e.ms);
    }
    state.counters["nothing_kept_ms"] = medianOf(emptyMs);
    state.counters["kept_100k_ms"] = medianOf(keptMs);
    state.counters["extra_ms"] = medianOf(extra);  // target: at most 50
}
BENCHMARK(BM_OpenKeptWorkToFirstFrame)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            return runChild(argv[i] + 8, argc, argv);
        }
    }
    if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
