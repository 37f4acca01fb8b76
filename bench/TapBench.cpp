// The tap callback against a baseline that does only a flip's six field reads and writes.

#include <benchmark/benchmark.h>

#include "pipeline/ScrollTap.h"
#include "platform/standin/Devices.h"
#include "platform/standin/StandinPlatform.h"
#include "prefs/Prefs.h"

namespace {

using namespace platform::standin;
using platform::Event;
namespace Field = platform::Field;

struct Rig {
    StandinPlatform p;
    ScrollTap* tap;
    Rig() {
        p.install();
        for (const StandinDevice& device : allDevices)
            addToRegistry(p.registry, device);
        p.accessibility.trusted = true;
        tap = &ScrollTap::shared();
    }
    ~Rig() {
        ScrollTap::resetSharedForTesting();
        Prefs::resetSharedForTesting();
    }
};

void run(benchmark::State& state, const Event& prototype) {
    Rig rig;
    Event event = prototype;
    ScrollTap::tapCallback(nullptr, platform::EventType::scrollWheel, &event, rig.tap);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&event);
        ScrollTap::tapCallback(nullptr, platform::EventType::scrollWheel, &event, rig.tap);
        benchmark::ClobberMemory();
    }
}

void Baseline_FlipSixFields(benchmark::State& state) {
    Event event = scrollEvent(usbMouse, 3, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&event);
        const auto v = event.integerField(Field::deltaAxis1);
        const auto vf = event.doubleField(Field::fixedPtDeltaAxis1);
        const auto vp = event.integerField(Field::pointDeltaAxis1);
        event.setIntegerField(Field::deltaAxis1, -v);
        event.setDoubleField(Field::fixedPtDeltaAxis1, -vf);
        event.setIntegerField(Field::pointDeltaAxis1, -vp);
        const auto h = event.integerField(Field::deltaAxis2);
        const auto hf = event.doubleField(Field::fixedPtDeltaAxis2);
        const auto hp = event.integerField(Field::pointDeltaAxis2);
        event.setIntegerField(Field::deltaAxis2, -h);
        event.setDoubleField(Field::fixedPtDeltaAxis2, -hf);
        event.setIntegerField(Field::pointDeltaAxis2, -hp);
        benchmark::ClobberMemory();
    }
}

void CachedTrackpad_PassedUnchanged(benchmark::State& state) {
    run(state, scrollEvent(builtInTrackpad, 3, 2, 2));
}

void CachedMouse_FlippedBothAxes(benchmark::State& state) {
    run(state, scrollEvent(usbMouse, 3, 2));
}

void Fallback_LineWheelWithoutSender(benchmark::State& state) {
    run(state, scrollEvent(lineWheel, 3, 2));
}

}  // namespace

BENCHMARK(Baseline_FlipSixFields);
BENCHMARK(CachedTrackpad_PassedUnchanged);
BENCHMARK(CachedMouse_FlippedBothAxes);
BENCHMARK(Fallback_LineWheelWithoutSender);
BENCHMARK_MAIN();
