#include "platform/scene/actions/CallFunc.h"

#include <new>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* a = new (std::nothrow) CallFunc();
    if (a && a->initWithFunction(std::move(func))) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool CallFunc::initWithFunction(std::function<void()> func) {
    _func = std::move(func);
    return true;
}

void CallFunc::update(float) {
    if (!_func) return;
    // The function lives in this action: keep it for the whole call.
    RefGuard keep(this);
    _func();
}

} // namespace engine
