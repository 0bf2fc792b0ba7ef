#pragma once

// Listeners for the event tests that write what they get into a log.
#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerTouchAllAtOnce.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/Node.h"
#include "platform/scene/Touch.h"

namespace tt_test {

using Log = std::vector<std::string>;

inline engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

// A one-by-one listener logging "tag:began" (and moved/ended/cancelled with
// the touch id when several fingers matter). It claims when `claim` is true.
inline engine::EventListenerTouchOneByOne* oneByOne(Log& log, const std::string& tag, bool claim, bool swallow) {
    using namespace engine;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, tag, claim](Touch* t, Event*) {
        log.push_back(tag + ":began" + std::to_string(t->getId()));
        return claim;
    };
    l->onTouchMoved = [&log, tag](Touch* t, Event*) { log.push_back(tag + ":moved" + std::to_string(t->getId())); };
    l->onTouchEnded = [&log, tag](Touch* t, Event*) { log.push_back(tag + ":ended" + std::to_string(t->getId())); };
    l->onTouchCancelled = [&log, tag](Touch* t, Event*) {
        log.push_back(tag + ":cancelled" + std::to_string(t->getId()));
    };
    return l;
}

// Adds a one-by-one listener on `node` logging under the node's name.
inline engine::EventListenerTouchOneByOne* listen(engine::Node* node, Log& log, bool claim = false,
                                                  bool swallow = false) {
    auto* l = oneByOne(log, node->getName(), claim, swallow);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

inline engine::Node* named(const std::string& name) {
    auto* n = engine::Node::create();
    n->setName(name);
    return n;
}

// A full tap of finger `id` at (x, y).
inline void tap(int id = 1, float x = 10, float y = 10) {
    dispatcher()->touchBegan(id, {x, y});
    dispatcher()->touchEnded(id, {x, y});
}

}  // namespace tt_test
