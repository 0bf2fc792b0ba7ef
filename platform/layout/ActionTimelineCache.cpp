/*
 * Turns a layout document, loaded by name or parsed from text, into a fresh timeline over its
 * clips; a null document gives a null timeline.
 */
#include "platform/layout/ActionTimelineCache.h"

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/LayoutDocument.h"

namespace engine {

ActionTimeline* ActionTimelineCache::createTimeline(const std::string& name) {
    auto doc = LayoutDocument::load(name);
    return doc ? ActionTimeline::create(doc->clips()) : nullptr;
}

ActionTimeline* ActionTimelineCache::createTimelineFromString(const std::string& text) {
    auto doc = LayoutDocument::parse(text);
    return doc ? ActionTimeline::create(doc->clips()) : nullptr;
}

} // namespace engine
