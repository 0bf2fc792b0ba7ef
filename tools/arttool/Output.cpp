/*
 * Turns paths relative to the root into full ones, writes text and pictures there, and keeps a
 * tally of the results. A successful write adds its relative path to the written list; a failed
 * one goes through fail(), whose flag stays set for the life of the object, so a caller may run
 * many writes and ask once at the end.
 */
#include "tools/arttool/Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/arttool/Canvas.h"

namespace art {

Output::Output(std::string root) : _root(std::move(root)) {
    if (!_root.empty() && _root.back() != '/') _root += '/';
}

std::string Output::prepare(const std::string& rel) {
    const std::string full = _root + rel;
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    return full;
}

void Output::fail(const std::string& what) {
    std::fprintf(stderr, "arttool: %s\n", what.c_str());
    _failed = true;
}

bool Output::writeText(const std::string& rel, const std::string& text) {
    std::ofstream out(prepare(rel), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        fail("cannot write " + rel);
        return false;
    }
    _written.push_back(rel);
    return true;
}

bool Output::savePng(const std::string& rel, SDL_Surface* picture) {
    // A null picture counts as a failed write. The surface stays the caller's.
    if (!picture || IMG_SavePNG(picture, prepare(rel).c_str()) != 0) {
        fail("cannot write " + rel);
        return false;
    }
    _written.push_back(rel);
    return true;
}

bool Output::savePng(const std::string& rel, const Canvas& canvas) {
    SDL_Surface* s = canvas.resolve();
    const bool ok = savePng(rel, s);
    // resolve() hands over a surface that must be freed here, whether or not the save worked.
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool Output::saveJpg(const std::string& rel, const Canvas& canvas, int quality) {
    SDL_Surface* s = canvas.resolve();
    const bool ok = s && IMG_SaveJPG(s, prepare(rel).c_str(), quality) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) {
        fail("cannot write " + rel);
        return false;
    }
    _written.push_back(rel);
    return true;
}

} // namespace art
