// Start-up: the time from starting a process to the first painted frame of its window, and its
// resident memory then, for the worksheet and for a minimal Qt window in the same run. Each
// sample is a fresh process (this program started again with --child), so that loading the
// libraries and fonts counts as it does for a pupil.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form1.h"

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
        window = std::make_unique<ui::Form1>();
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

Sample spawnChild(const char* which) {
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
    std::vector<double> worksheetMs, minimalMs, ratios, worksheetMiB, minimalMiB;
    bool minimalFirst = true;
    for (auto _ : state) {
        Sample w, m;
        if (minimalFirst) {
            m = spawnChild("minimal");
            w = spawnChild("worksheet");
        } else {
            w = spawnChild("worksheet");
            m = spawnChild("minimal");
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
