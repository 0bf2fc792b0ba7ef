// One frame step of a busy scene: 1,000 nodes, each moving back and forth
// forever and ticking once per frame.
#include <benchmark/benchmark.h>

#include "platform/scene/actions/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

void BM_FrameStep(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    long long ticks = 0;
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
        n->schedule([&ticks](float) { ++ticks; }, "tick");
    }
    director->mainLoop(1.0f / 60);  // drain the pool, start the actions
    for (auto _ : state) director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(ticks);
    state.counters["nodes"] = nodes;
    director->reset();
}

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
