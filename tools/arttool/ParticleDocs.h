#pragma once

namespace art {

class FontCache;
class Output;

// The particle effects ("fx/fx_ribbon.plist" is read from
// "fx/fx_ribbon.json") and the small white pictures they tint.
class ParticleDocs {
public:
    static void generate(Output& out, FontCache& fonts);
};

} // namespace art
