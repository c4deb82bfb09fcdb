// Memory of the undo history: 1,000 drag steps (each a whole fader or band drag, as a
// gesture leaves it: a few changed bytes and the step's name) must stay under 2 MB. The
// heap is measured by counting what this program allocates, so the figure includes every
// container and label, not only what the history thinks it holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "core/field_labels.h"
#include "core/image_history.h"
#include "core/parameter_catalog.h"

namespace {

std::atomic<std::size_t> g_heap{0};

}  // namespace

// GCC takes the replaced pair for a mismatched one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_heap += malloc_usable_size(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_heap -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace kdsp {
namespace {

constexpr int kSteps = 1000;

// The fields a drag moves: main-page faders, band gains and frequencies, delays, thresholds.
std::vector<const catalog::Field*> DraggedFields() {
    std::vector<const catalog::Field*> fields;
    for (const catalog::Field& f : catalog::Fields())
        if (f.hasText() && f.max > f.min) fields.push_back(&f);
    return fields;
}

// The heap a history holds after `kSteps` steps made by `edit` (which changes the image and
// names the step), with what the history itself reports.
template <class Edit>
std::pair<std::size_t, std::size_t> HeapAfterSteps(unsigned seed, Edit edit) {
    std::mt19937 random(seed);
    const std::size_t before = g_heap;
    ImageHistory history;
    ParameterImage live = DefaultImage();
    for (int i = 0; i < kSteps; ++i) {
        const ParameterImage start = live;
        std::string label = edit(live, random);
        history.Record(std::move(label), start, live);
    }
    benchmark::DoNotOptimize(history);
    return {g_heap - before, history.memoryBytes()};
}

void BM_UndoMemoryThousandDragSteps(benchmark::State& state) {
    const auto fields = DraggedFields();
    std::pair<std::size_t, std::size_t> heap;
    for (auto _ : state) {
        heap = HeapAfterSteps(7, [&](ParameterImage& live, std::mt19937& random) {
            const catalog::Field& f = *fields[random() % fields.size()];
            const ParameterImage start = live;
            const int64_t span = f.max - f.min;
            catalog::Write(live, f, f.min + static_cast<int64_t>(random() % (span + 1)));
            return ChangeLabel(start, live);
        });
    }
    state.counters["heap_bytes"] = static_cast<double>(heap.first);
    state.counters["reported_bytes"] = static_cast<double>(heap.second);
    state.counters["under_2MB"] = heap.first < 2u * 1024 * 1024 ? 1 : 0;
}
BENCHMARK(BM_UndoMemoryThousandDragSteps)->Unit(benchmark::kMillisecond);

// The worst case: 1,000 whole presets loaded one over the other (every byte different).
void BM_UndoMemoryThousandWholeImages(benchmark::State& state) {
    std::pair<std::size_t, std::size_t> heap;
    for (auto _ : state) {
        heap = HeapAfterSteps(11, [](ParameterImage& live, std::mt19937& random) {
            for (auto& b : live.bytes) b = static_cast<uint8_t>(b + 1 + random() % 200);
            return std::string("Load preset.aex");
        });
    }
    state.counters["heap_bytes"] = static_cast<double>(heap.first);
}
BENCHMARK(BM_UndoMemoryThousandWholeImages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kdsp
