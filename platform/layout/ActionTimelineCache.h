#pragma once

#include <string>

namespace engine {

class ActionTimeline;

// Timelines of layout documents: each call gives a new timeline (its own
// playback state) over the document's clips, which are read once and shared.
class ActionTimelineCache {
public:
    // The timeline of "prefabs/ComboEft.csb" and the like; nullptr when the
    // document is missing or damaged, an empty timeline when it has no
    // timeline section.
    static ActionTimeline* createTimeline(const std::string& name);
    // From a document's text (tests, fuzzing).
    static ActionTimeline* createTimelineFromString(const std::string& text);
};

} // namespace engine
