// The copies of the cookbook, each beside its floor: the daily copy beside SQLite's online backup
// of the whole file in one step on a fresh connection; the check at start beside quick_check on a
// connection of its own; and the longest pause of the window's event loop while a copy runs.
#include "BenchDatabase.h"
#include "safety/Background.h"
#include "safety/Backups.h"
#include "safety/OnlineCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Copies go beside the generated cookbooks, on the same disk, in a folder emptied every round.
QString CopyFolder()
{
    const QString folder = QFileInfo(bench::CookbookWithRecipes(1000)).dir().filePath(u"copies"_s);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void Check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void BM_DailyCopy(benchmark::State &state)
{
    const QString cookbook = bench::CookbookWithRecipes(int(state.range(0)));
    QDateTime when = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = CopyFolder();
        state.ResumeTiming();
        backups::MakeDaily(folder, cookbook, when);
        when = when.addDays(1);
    }
    state.counters["MB"] = double(QFileInfo(cookbook).size()) / 1e6;
}

void BM_DailyCopy_Floor(benchmark::State &state)
{
    const QString cookbook = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray dest = QFile::encodeName(CopyFolder() + u"/floor.mdb"_s);
        state.ResumeTiming();
        sqlite3 *from = nullptr;
        sqlite3 *to = nullptr;
        Check(sqlite3_open_v2(
                  QFile::encodeName(cookbook).constData(), &from, SQLITE_OPEN_READONLY, nullptr),
            from, "open");
        Check(sqlite3_open_v2(
                  dest.constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            to, "create");
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        Check(sqlite3_backup_step(backup, -1), to, "step");
        Check(sqlite3_backup_finish(backup), to, "finish");
        sqlite3_close_v2(to);
        sqlite3_close_v2(from);
    }
}

void BM_StartCheck(benchmark::State &state)
{
    const QString cookbook = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        if (!onlineCopy::QuickCheck(cookbook).isEmpty())
            throw std::runtime_error("the generated cookbook is damaged");
    }
}

void BM_StartCheck_Floor(benchmark::State &state)
{
    const QString cookbook = bench::CookbookWithRecipes(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        Check(sqlite3_open_v2(
                  QFile::encodeName(cookbook).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            db, "open");
        Check(sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr), db, "check");
        sqlite3_close_v2(db);
    }
}

// The window's thread while the daily copy runs beside it: a timer that should fire every
// millisecond, and the longest time between two of its ticks. The time measured is the copy's.
void BM_EventLoopDuringDailyCopy(benchmark::State &state)
{
    const QString cookbook = bench::CookbookWithRecipes(int(state.range(0)));
    QDateTime when = QDateTime::currentDateTime();
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = CopyFolder();
        QObject receiver;
        QEventLoop loop;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QElapsedTimer sinceTick;
        QObject::connect(
            &ticks, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        state.ResumeTiming();
        sinceTick.start();
        ticks.start();
        background::Start(
            &receiver, [&] { backups::MakeDaily(folder, cookbook, when); },
            [&](std::exception_ptr failure) {
                if (failure)
                    std::rethrow_exception(failure);
                loop.quit();
            });
        loop.exec();
        ticks.stop();
        when = when.addDays(1);
    }
    state.counters["longest_pause_ms"] = double(longest);
}

void Sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_DailyCopy)->Apply(Sizes);
BENCHMARK(BM_DailyCopy_Floor)->Apply(Sizes);
BENCHMARK(BM_StartCheck)->Apply(Sizes);
BENCHMARK(BM_StartCheck_Floor)->Apply(Sizes);
BENCHMARK(BM_EventLoopDuringDailyCopy)->Apply(Sizes);
