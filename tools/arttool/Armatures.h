#pragma once

namespace art {

class FontCache;
class Output;

// The skeletal animations the game builds by name, each as
// "dragonbones/<Name>_ske.json" (bones, slots, skin and keyframed
// animations), "dragonbones/<Name>_tex.json" and its picture
// "dragonbones/<Name>_tex.png". The loading lists name them by the base
// "dragonbones/<Name>".
class Armatures {
public:
    static void generate(Output& out, FontCache& fonts);
};

} // namespace art
