// The engine's load and computation of the balance table against the bare fetch of the balance
// source on the same user database: one client year of 100,000 journal entries (or the count
// given by KARUNEO_BENCH_ENTRIES). The engine's own work is the difference of the two.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/journal_generator.h"
#include "admin/user_database.h"
#include "data/data_module.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "engine/balance_calc.h"
#include "engine/trial_balance.h"

namespace {

using namespace karuneo;
namespace fs = std::filesystem;

data::TDM* g_dm = nullptr;
engine::TLoadSettings g_settings;

int BareFetch() {
    db::Transaction& tr = g_dm->IBTransactionDATSS;
    tr.start();
    db::Statement st(g_dm->IBDatabaseDAT, tr, "SELECT * FROM SP_SISANHYO_KESSAN( :TAX , :ZENTAX ) ");
    st.setInt("TAX", 0);
    st.setInt("ZENTAX", -1);
    st.open();
    int rows = 0;
    while (st.fetch()) ++rows;
    tr.commit();
    return rows;
}

int LoadAndCompute() {
    const int count = engine::GetBalanceLineCount(false);
    std::vector<engine::TBALANCE> lines(count);
    std::vector<engine::TQSORT> sort(count);
    engine::TBalanceLoad load;
    try {
        engine::LoadKessanBalance(*g_dm, lines, count - 1, sort, 0, 0, 0, 1, count - 1, g_settings, &load);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load failed: %s\n", e.what());
        std::exit(1);
    }
    (void)engine::pcBalanceSheet_Calcu(lines, count - 1, 0, engine::kKindGiven, 1, 16,
                                       engine::TCalcSettings{g_settings.dataType, 1, false}, nullptr);
    return load.lastFilled;
}

void BM_BareFetch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BareFetch());
}
void BM_EngineLoadAndCompute(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadAndCompute());
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLoadAndCompute)->Unit(benchmark::kMillisecond);

// Wall and CPU time of one call. Commits may wait for the disk, which other work on the machine
// slows down unevenly; the CPU time of this thread (the embedded engine works in it) is the
// steadier figure.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <class F>
Timing Time(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    f();
    Timing t;
    t.cpuMs = ThreadCpuMs() - c0;
    t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return t;
}

struct Summary {
    double median = 0;
    double min = 0;
};

Summary Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return Summary{v[v.size() / 2], v.front()};
}

// Runs the two alternately, so that a busy spell on the machine hits both alike, and prints the
// medians and minima of both clocks. With `reconnect` each call runs on a fresh connection, as the
// first load of a program run does: nothing is prepared or read ahead on either side.
void Compare(int runs, bool reconnect) {
    std::vector<double> fetchWall, fetchCpu, engineWall, engineCpu;
    const std::string file = g_dm->IBDatabaseDAT.name();
    auto fresh = [&] {
        if (reconnect) g_dm->IBDatabaseDAT.connect(file, g_dm->ConnectionParams());
    };
    for (int i = 0; i < runs; ++i) {
        fresh();
        const Timing f = Time(BareFetch);
        fresh();
        const Timing e = Time(LoadAndCompute);
        fetchWall.push_back(f.wallMs);
        fetchCpu.push_back(f.cpuMs);
        engineWall.push_back(e.wallMs);
        engineCpu.push_back(e.cpuMs);
    }
    auto line = [](const char* clock, const char* stat, double fetch, double engine) {
        const double own = engine - fetch;
        const double share = 100.0 * own / fetch;
        std::printf(
            "%s %s: bare fetch %.3f ms, engine load and compute %.3f ms, engine's own work %.3f ms "
            "(%.1f %% of the fetch): %s\n",
            clock, stat, fetch, engine, own, share, share < 10.0 ? "under 10 %" : "NOT under 10 %");
    };
    const Summary fw = Summarise(fetchWall), ew = Summarise(engineWall);
    const Summary fc = Summarise(fetchCpu), ec = Summarise(engineCpu);
    std::printf("%d alternating runs of each%s\n", runs, reconnect ? ", each on a fresh connection" : "");
    line("wall", "median", fw.median, ew.median);
    line("wall", "min   ", fw.min, ew.min);
    line("cpu ", "median", fc.median, ec.median);
    line("cpu ", "min   ", fc.min, ec.min);
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("KARUNEO_BENCH_ENTRIES");
    const int entries = env ? std::atoi(env) : 100000;
    std::string pattern = (fs::temp_directory_path() / "karuneo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const fs::path dir = pattern;

    int rc = 0;
    {
        // An existing user database (KARUNEO_BENCH_DB) is copied and used as it is, so that runs
        // can be repeated on the same books without generating them again.
        const char* given = std::getenv("KARUNEO_BENCH_DB");
        if (given != nullptr && *given != '\0') {
            fs::create_directories(dir / "data");
            fs::copy_file(given, dir / "data" / "qxacc.fdb");
            std::fprintf(stderr, "using a copy of %s\n", given);
        } else {
            std::fprintf(stderr, "generating %d journal entries...\n", entries);
            const admin::Books books = admin::GenerateBooks(admin::BooksKind::General, 2023, 1, entries);
            admin::CreateUserDatabase(dir / "data", books);
        }
        g_settings.dataType = 2;
        g_settings.codeType = 1;
        g_settings.kaisino = 1;

        data::TAppContext context;
        data::TDM dm(context);
        dm.IBDatabaseDAT.connect((dir / "data" / "qxacc.fdb").string(), dm.ConnectionParams());
        g_dm = &dm;

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        const char* runsEnv = std::getenv("KARUNEO_BENCH_RUNS");
        const int runs = std::max(1, runsEnv ? std::atoi(runsEnv) : 41);
        Compare(runs, false);
        Compare(std::max(1, runs / 4), true);
        dm.IBDatabaseDAT.detach();
        g_dm = nullptr;
    }
    db::ShutdownClientLibrary();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
