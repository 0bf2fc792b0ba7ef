// A tap offered to 1,000 one-by-one listeners on sibling nodes, none of which
// claims it: every listener is visited, so the cost should grow with their
// number and no faster (the order is kept between taps).
#include <benchmark/benchmark.h>

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace engine;

static void BM_TapThroughListeners(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    EventDispatcher* d = director->getEventDispatcher();
    long offered = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* n = Node::create();
        scene->addChild(n, i % 7);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&offered](Touch*, Event*) {
            ++offered;
            return false;
        };
        d->addEventListenerWithSceneGraphPriority(l, n);
    }
    for (auto _ : state) {
        d->touchBegan(1, {10, 10});
        d->touchEnded(1, {10, 10});
    }
    benchmark::DoNotOptimize(offered);
    state.SetItemsProcessed(state.iterations());
    director->reset();
}
BENCHMARK(BM_TapThroughListeners)->Arg(10)->Arg(1000);
