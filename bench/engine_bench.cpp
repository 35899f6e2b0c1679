// The engine's load and computation of the balance table against the bare fetch of the balance
// source on the same user database: one client year of 100,000 journal entries (or the count
// given by KARUNEO_BENCH_ENTRIES). The engine's own work is the difference of the two.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
    const int count = engine::GetBalanceLineCount();
    std::vector<engine::TBALANCE> lines(count);
    std::vector<engine::TQSORT> sort(count);
    engine::TBalanceLoad load;
    if (!engine::LoadKessanBalance(*g_dm, lines, count - 1, sort, 0, 0, 0, 1, count - 1, g_settings, &load)) {
        std::fprintf(stderr, "load failed\n");
        std::exit(1);
    }
    engine::pcBalanceSheet_Calcu(lines, count - 1, 0, engine::kKindGiven, 1, 16,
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

template <class F>
double MedianMs(F f, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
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
        std::fprintf(stderr, "generating %d journal entries...\n", entries);
        const admin::Books books = admin::GenerateBooks(admin::BooksKind::General, 2023, 1, entries);
        admin::CreateUserDatabase(dir / "data", books);
        g_settings.dataType = 2;
        g_settings.codeType = 1;
        g_settings.kaisino = 1;

        data::TDM dm;
        dm.IBDatabaseDAT.connect((dir / "data" / "qxacc.fdb").string(), data::TDM::ConnectionParams());
        g_dm = &dm;

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        const double fetch = MedianMs(BareFetch, 7);
        const double engine = MedianMs(LoadAndCompute, 7);
        const double own = engine - fetch;
        const double share = 100.0 * own / fetch;
        std::printf(
            "bare fetch: %.2f ms, engine load and compute: %.2f ms, engine's own work: %.2f ms (%.1f %% of "
            "the fetch): %s\n",
            fetch, engine, own, share, share < 10.0 ? "under 10 %" : "NOT under 10 %");
        dm.IBDatabaseDAT.detach();
        g_dm = nullptr;
    }
    db::ShutdownClientLibrary();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
