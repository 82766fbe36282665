// Cost of one board-game question: the template texts and a four-answer set.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "award_database.h"
#include "questions.h"
#include "random_numbers.h"

using namespace azmel;

namespace {

bool loadDiskTable() {
  std::ifstream in(std::string(VPC_SOURCE_DIR) + "/disk/azmel/azmel_bp.dat", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseAwardDatabase(bytes, awards.records) == kRecordCount;
}

// The whole question of a random category, as a landing on a square asks it.
void BM_GenerateQuestion(benchmark::State& state) {
  if (!loadDiskTable()) {
    state.SkipWithError("no award database");
    return;
  }
  seedRandom(1);
  for (auto _ : state) {
    const int type = pickQuestionType(1 + randomBelow(kCategoryCount));
    benchmark::DoNotOptimize(generateQuestion(type));
    benchmark::DoNotOptimize(questions.current.correctSlot);
  }
}
BENCHMARK(BM_GenerateQuestion)->Repetitions(9)->ReportAggregatesOnly(true);

// The baseline: the four wrong-answer draws alone, without texts.
void BM_RandomDrawsOnly(benchmark::State& state) {
  seedRandom(1);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 5; ++i) sum += randomBelow(68);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RandomDrawsOnly)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
