/*
 * Connects a screen-sized node to touch dispatch through one listener that it owns. Enabling touch
 * builds a listener for the current mode, whose callbacks forward to the virtual handlers, so
 * subclass overrides are reached. Mode and swallowing are remembered while touch is off and
 * applied at the next registration.
 */
#include "platform/scene/Layer.h"

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerTouchAllAtOnce.h"
#include "platform/scene/EventListenerTouchOneByOne.h"

namespace engine {

Layer::Layer() = default;

Layer::~Layer() { unregisterTouchListener(); }

bool Layer::init() {
    // Takes the window size once; later changes to it are not followed here.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Holding a listener is not enough: it may have been unregistered elsewhere while the pointer
// remains. Asking the listener lets a later enable register a new one instead of returning early.
bool Layer::isTouchEnabled() const { return _touchListener && _touchListener->isRegistered(); }

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == _touchMode) return;
    _touchMode = mode;
    if (isTouchEnabled()) {
        // The two modes need different listener classes, so the old one is replaced. It must be
        // removed first, because registering overwrites the only pointer this layer has for
        // removing it.
        unregisterTouchListener();
        registerTouchListener();
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    _swallowsTouches = swallow;
    // The type check guards the cast. An all-at-once listener has no swallow setting here, so the
    // value just waits for one-by-one mode.
    if (_touchListener && _touchListener->getListenerType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(_touchListener.get())->setSwallowTouches(swallow);
}

void Layer::registerTouchListener() {
    // The listener goes when the layer goes (cleanup or destruction), so the
    // raw `this` in the callbacks never outlives the layer.
    if (_touchMode == TouchMode::ONE_BY_ONE) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(_swallowsTouches);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = l;
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = l;
    }
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Layer::unregisterTouchListener() {
    if (!_touchListener) return;
    // Removal needs the pointer, so the reference is released only afterwards.
    Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener.reset();
}

// Returning true claims the touch; with swallowing on by default, a subclass that should let
// touches through must override this or turn swallowing off.
bool Layer::onTouchBegan(Touch*, Event*) { return true; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

} // namespace engine
