// formatNumber against std::to_chars (shortest, and shortest fixed) and
// snprintf("%.17g") on the same fixed-seed inputs. Prints ns per value and the
// ratio of each to std::to_chars' shortest form.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "report/format_number.hpp"

namespace {

// Also the divisor RatioReporter uses to turn one pass into a time per value, so both input sets
// must hold exactly this many.
constexpr std::size_t kValues = 1'000'000;

// What displays report: quarter and half points below 10000, and notch widths
// left after subtracting two strips from a frame width.
std::vector<double> displayFigures() {
    // The engine's sequence for a seed is fixed by the standard, but the distributions' mapping is
    // not: inputs repeat for one standard library and may differ on another.
    std::mt19937_64 random(1);
    std::uniform_int_distribution<int> quarters(0, 39999), halves(0, 19999);
    std::vector<double> values;
    values.reserve(kValues);
    while (values.size() < kValues) {
        values.push_back(quarters(random) / 4.0);
        values.push_back(halves(random) / 2.0);
        // Strips come in steps of 0.025, mostly inexact in binary, so the two subtractions, done
        // in measureNotch's order, leave figures with long digit strings.
        const double frame = halves(random) / 2.0, strip = quarters(random) / 40.0;
        values.push_back((frame - strip) - strip);
    }
    // Three values a pass overshoot to 1,000,002; the surplus two are cut here.
    values.resize(kValues);
    return values;
}

// Uniform over [0.001, 1e15) in binary exponent and mantissa, either sign.
std::vector<double> plainRange() {
    std::mt19937_64 random(2);
    // The bounds come to -10 and 49.
    std::uniform_int_distribution<int> exponent(std::ilogb(0.001), std::ilogb(1e15));
    std::vector<double> values;
    values.reserve(kValues);
    while (values.size() < kValues) {
        // Shifting by 12 leaves 52 random bits, which fill a double's fraction exactly and give a
        // significand in [1, 2).
        const double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52),
                                    exponent(random));
        // The end exponents reach outside the range (2^-10 is about 0.00098, and 2^50 about
        // 1.13e15), so such draws are thrown away and the loop tries again.
        if (v >= 0.001 && v < 1e15) values.push_back((random() & 1) ? -v : v);
    }
    return values;
}

// Both sets are built on the first call, which run() makes before its timed loop, so generating
// them is never measured.
const std::vector<double>& inputs(int set) {
    static const std::vector<double> figures = displayFigures(), plain = plainRange();
    return set == 0 ? figures : plain;
}

// One iteration formats a whole set. Taking the callable as a template parameter lets the compiler
// inline it, so no indirect call is added to the timing.
template <typename Format>
void run(benchmark::State& state, Format format) {
    const std::vector<double>& values = inputs(static_cast<int>(state.range(0)));
    // Must match the 64 in the lambdas below. Fixed notation fits only because the inputs stay
    // below 1e15; 1e300 would need 301 characters.
    char buffer[64];
    for (auto _ : state) {
        for (double v : values) {
            char* end = format(v, buffer);
            // Without this pair the compiler could drop the formatting, since nothing reads the
            // buffer.
            benchmark::DoNotOptimize(end);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
    // The rate is values per second; inverted, it is seconds per value, which the console shows
    // with an SI suffix such as n.
    state.counters["ns_per_value"] =
        benchmark::Counter(static_cast<double>(state.iterations() * values.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void formatNumber(benchmark::State& state) {
    run(state, [](double v, char* out) { return report::formatNumber(v, out); });
}
void toCharsShortest(benchmark::State& state) {
    run(state, [](double v, char* out) { return std::to_chars(out, out + 64, v).ptr; });
}
void toCharsFixed(benchmark::State& state) {
    run(state, [](double v, char* out) {
        return std::to_chars(out, out + 64, v, std::chars_format::fixed).ptr;
    });
}
// snprintf returns the length written, so adding it gives the end pointer run() expects.
void snprintf17g(benchmark::State& state) {
    run(state, [](double v, char* out) { return out + std::snprintf(out, 64, "%.17g", v); });
}

// Arg 0: display figures; arg 1: random plain-range values.
BENCHMARK(formatNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(toCharsShortest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(toCharsFixed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(snprintf17g)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Collects each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keys are the registered function name plus its argument, such as "toCharsFixed/1";
        // Finalize spells the same names, so a renamed benchmark must be renamed there too.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* set : {"0", "1"}) {
            const double reference = times_["toCharsShortest/" + std::string(set)];
            std::printf("\n%s, time relative to std::to_chars (shortest):\n",
                        set[0] == '0' ? "display figures" : "random plain-range values");
            for (const char* name :
                 {"formatNumber", "toCharsShortest", "toCharsFixed", "snprintf17g"}) {
                const double t = times_[std::string(name) + "/" + set];
                // Times are in milliseconds, the unit set at registration, for one pass: 20 ms *
                // 1e6 / 1,000,000 values is 20 ns each.
                std::printf("  %-16s %6.2f ns/value  %5.2fx\n", name, t * 1e6 / kValues,
                            t / reference);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
