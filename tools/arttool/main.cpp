// arttool: draws the game's own pictures and writes its asset documents.
//
//   arttool OUT_DIR [--sounds | --sounds-only]
//
// OUT_DIR is the asset root (the repository's data/). Everything is made from
// fixed tables and seeds, so two runs write the same bytes. With --sounds the
// sound effects and music are synthesised too, which needs the sox program;
// --sounds-only writes just those and "data/audio.json".
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/arttool/Armatures.h"
#include "tools/arttool/Backdrops.h"
#include "tools/arttool/FontCache.h"
#include "tools/arttool/FontDocs.h"
#include "tools/arttool/Output.h"
#include "tools/arttool/ParticleDocs.h"
#include "tools/arttool/SoundBank.h"
#include "tools/arttool/TileThemes.h"
#include "tools/arttool/UiArt.h"

namespace {

const char* const kUsage = "usage: arttool OUT_DIR [--sounds | --sounds-only]\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // An option in the folder's place is a mistake, not a folder to fill.
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "arttool: the output folder comes first and cannot start with '-': %s\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool sounds = false, pictures = true;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sounds") == 0) {
            sounds = true;
        } else if (std::strcmp(argv[i], "--sounds-only") == 0) {
            sounds = true;
            pictures = false;
        } else {
            std::fprintf(stderr, "arttool: unknown option %s\n", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != (IMG_INIT_PNG | IMG_INIT_JPG)) {
        std::fprintf(stderr, "arttool: SDL_image lacks PNG or JPEG support: %s\n", IMG_GetError());
        return 1;
    }
    art::Output out(argv[1]);
    if (pictures) {
        art::FontCache fonts;
        if (!fonts.ok()) {
            std::fprintf(stderr, "arttool: SDL_ttf did not start\n");
            IMG_Quit();
            return 1;
        }
        art::TileThemes::generate(out, fonts);
        art::UiArt::generate(out, fonts);
        art::Backdrops::generate(out, fonts);
        art::ParticleDocs::generate(out, fonts);
        art::Armatures::generate(out, fonts);
        art::FontDocs::generate(out);
    }
    art::SoundBank::writeIndex(out);
    if (sounds) art::SoundBank::synthesise(out);
    IMG_Quit();
    SDL_Quit();
    std::printf("arttool: %zu files written to %s\n", out.written().size(), out.root().c_str());
    return out.failed() ? 1 : 0;
}
