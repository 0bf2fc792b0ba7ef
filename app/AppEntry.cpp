#include "app/AppEntry.h"

#include <memory>

#include "platform/base/Log.h"

namespace {

std::unique_ptr<GameApplication>& holder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

} // namespace

void applicationInit() {
    engine::log("main", "application init");
    holder().reset();
    holder() = std::make_unique<GameApplication>();
}

GameApplication* heldApplication() { return holder().get(); }

void releaseApplication() { holder().reset(); }
