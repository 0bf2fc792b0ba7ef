#pragma once

namespace art {

class Output;

// The font descriptions that stand for the game's bitmap fonts:
// "font/<name>.fnt" is read from "font/<name>.json".
class FontDocs {
public:
    static void generate(Output& out);
};

} // namespace art
