// The teacher's save (NOBARIK.SET) in a folder of many files: the median time of a save, and
// for comparison what listing the whole folder once costs (as each save used to, to find
// leftovers of interrupted saves).
//   kurun_savebench [--folder DIR] [COUNT ...]     (default: 0 10000 100000 1000000 in /tmp)
#include "core/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Empty files of other programs, plus this account's aged leftovers where `leftovers`.
bool fill(const QString& dir, int count, bool leftovers) {
    const int dfd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd < 0) return false;
    const struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (int i = 0; i < count; ++i) {
        char name[32];
        if (leftovers)
            std::snprintf(name, sizeof name, "NOBARIK.SET.%06d", i);
        else
            std::snprintf(name, sizeof name, "file%07d", i);
        const int fd = openat(dfd, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return false;
        if (leftovers) futimens(fd, old);
        close(fd);
    }
    close(dfd);
    return true;
}

double medianMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString base = QDir::tempPath();
    if (args.size() >= 2 && args[0] == QLatin1String("--folder")) {
        base = args[1];
        args = args.mid(2);
    }
    QList<int> counts;
    for (const QString& a : args)
        counts << a.toInt();
    if (counts.isEmpty()) counts = {0, 10000, 100000, 1000000};
    std::printf("%-10s %-22s %14s %22s\n", "files", "kind", "save (median)", "listing all (once)");
    for (int count : counts) {
        for (bool leftovers : {false, true}) {
            if (leftovers && count == 0) continue;
            QTemporaryDir dir(base + QStringLiteral("/save_bench-XXXXXX"));
            if (!dir.isValid() || !fill(dir.path(), count, leftovers)) {
                std::fprintf(stderr, "cannot fill %s\n", qPrintable(dir.path()));
                return 1;
            }
            const QString path = settingsFilePath(dir.path());
            QElapsedTimer t;
            t.start();
            const qsizetype listed =
                QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden).size();
            const double listMs = double(t.nsecsElapsed()) / 1e6;
            std::vector<double> saves;
            for (int i = 0; i < 21; ++i) {
                Settings s = defaultSettings(); // a different unit each time
                s.unit[2] = 0;
                s.unit[i % 4] = 1;
                t.start();
                if (!writeSettingsFile(path, s)) return 1;
                saves.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            std::printf("%-10d %-22s %11.3f ms %16.1f ms (%lld)\n", count,
                        leftovers ? "own aged leftovers" : "other files", medianMs(saves), listMs,
                        static_cast<long long>(listed));
            std::fflush(stdout);
        }
    }
    return 0;
}
