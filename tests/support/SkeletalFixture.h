/*
 * Gives each test its own asset folder, a factory that reads from it and a running scene. SetUp
 * writes the skeleton and atlas documents and points the shared factory at the folder. A test then
 * calls onScene, steps the director and inspects `events` through count. Factory and director are
 * process-wide singletons, so TearDown empties the one, resets the other and restores the previous
 * asset root.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

// Skeleton files written to a private folder per test, a running scene, and
// a recorder for armature events. Frames are 1/60 s; the "Box" armature runs
// at 30 frames per second, so one data frame is two engine frames.
class SkeletalFixture : public ::testing::Test {
protected:
    struct Ev {
        std::string type;
        std::string animation;
        unsigned long long frame;  // engine frame step (from 1) that delivered it
    };

    // At 30 frames per second the 15 frames of "fall" last 0.5 s, which is 30 engine frames.
    // "fall" and "pose" give no playTimes, and "Other" has no frameRate or bones of its own.
    static constexpr const char* kSkeleton = R"({
      "name": "Fx", "version": "5.5", "frameRate": 60,
      "armature": [
        {"type": "Armature", "name": "Box", "frameRate": 30,
         "bone": [{"name": "root"},
                  {"name": "arm", "parent": "root", "transform": {"x": 10, "y": -20}},
                  {"name": "hand", "parent": "arm", "transform": {"x": 5, "skX": 90, "skY": 90}}],
         "slot": [{"name": "body", "parent": "root", "displayIndex": 0},
                  {"name": "light", "parent": "hand"}],
         "skin": [{"slot": [{"name": "body", "display": [{"name": "box_body"}]}]}],
         "animation": [{"name": "fall", "duration": 15},
                       {"name": "idle", "duration": 30, "playTimes": 3, "bone": []},
                       {"name": "open", "duration": 6, "playTimes": 0},
                       {"name": "pose", "duration": 0}]},
        {"name": "Other", "animation": [{"name": "x", "duration": 60}]}
      ]})";

    // SetUp writes this document but not the picture that imagePath names.
    static constexpr const char* kAtlas = R"({
      "name": "Fx", "imagePath": "Fx_tex.png", "width": 256, "height": 128,
      "SubTexture": [{"name": "box_body", "x": 2, "y": 4, "width": 100, "height": 50},
                     {"name": "light", "x": 104, "y": 4, "width": 32, "height": 32, "frameX": -1}]})";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = "skeletal-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        // Parameterised test names contain '/', which would otherwise split the folder name into
        // nested folders.
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::create_directories(dir);
        // Must be read before setAssetRoot replaces it, or TearDown would have nothing to restore.
        savedRoot = factory()->getAssetRoot();
        factory()->setAssetRoot(dir.string());
        write("fx/Fx_ske.json", kSkeleton);
        write("fx/Fx_tex.json", kAtlas);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        factory()->clear();
        factory()->setAssetRoot(savedRoot);
        engine::Director::getInstance()->reset();
        // With an error_code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static engine::skeletal::ArmatureFactory* factory() { return engine::skeletal::ArmatureFactory::getInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    void write(const std::string& rel, const std::string& content) {
        const auto path = dir / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Loads the skeleton document only; the atlas is not loaded here. onScene treats a null result
    // as failure.
    engine::skeletal::ArmatureDisplay* build(const std::string& armature) {
        factory()->loadDragonBonesData("fx/Fx_ske.json");
        return factory()->buildArmatureDisplay(armature);
    }

    // The listeners capture the fixture, so the display must not deliver events after the test
    // object is gone.
    void record(engine::skeletal::ArmatureDisplay* d) {
        using engine::skeletal::EventObject;
        for (const char* type : {EventObject::LOOP_COMPLETE, EventObject::COMPLETE})
            d->addDBEventListener(type, [this](EventObject* e) {
                // One is added to the counter, so a reading of 0 is stored as frame 1.
                events.push_back({e->type, e->animationName, director()->getTotalFrames() + 1});
            });
    }

    // Built, recorded, enabled and put on the running scene.
    engine::skeletal::ArmatureDisplay* onScene(const std::string& armature) {
        auto* d = build(armature);
        if (!d) return nullptr;
        // Listeners go on before events are enabled and the display joins the scene, so the first
        // events are recorded too.
        record(d);
        d->setEventDispatcherEnabled(true);
        scene->addChild(d);
        return d;
    }

    int count(const std::string& type) const {
        int n = 0;
        for (const Ev& e : events) n += e.type == type;
        return n;
    }

    std::filesystem::path dir;
    std::string savedRoot;
    engine::Scene* scene = nullptr;
    // In delivery order, mixed over all recorded displays.
    std::vector<Ev> events;
};
