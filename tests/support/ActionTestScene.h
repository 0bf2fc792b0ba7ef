#pragma once

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "platform/scene/actions/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace engine_test {

// A running scene with one node on it; time goes through the director.
class ActionTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    // n frame steps of dt seconds each.
    void step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) director->mainLoop(dt);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

// An interval action of the game's kind: it records every progress value it
// is given, the elapsed time it sees then, and how often it starts and stops.
class Probe : public engine::ActionInterval {
public:
    static Probe* create(float duration) {
        auto* p = new (std::nothrow) Probe();
        if (p && p->initWithDuration(duration)) {
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override {
        progress.push_back(t);
        elapsed.push_back(getElapsed());
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    std::vector<float> progress;
    std::vector<float> elapsed;
    int starts = 0;
    int stops = 0;

protected:
    Probe() = default;
};

} // namespace engine_test
