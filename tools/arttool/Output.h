#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace art {

class Canvas;

// Writes the generated files under one root folder (the repository's data/
// or a scratch folder) and remembers what it wrote. Paths are relative to
// the root and use '/'.
class Output {
public:
    explicit Output(std::string root);

    bool writeText(const std::string& rel, const std::string& text);
    bool savePng(const std::string& rel, SDL_Surface* picture);
    bool savePng(const std::string& rel, const Canvas& canvas);
    bool saveJpg(const std::string& rel, const Canvas& canvas, int quality);

    // Notes a file that another program wrote under the root.
    void record(const std::string& rel) { _written.push_back(rel); }
    // Full path of a file under the root, its folders created.
    std::string prepare(const std::string& rel);
    const std::string& root() const { return _root; }
    const std::vector<std::string>& written() const { return _written; }
    bool failed() const { return _failed; }
    // Records a failure seen elsewhere (a tool that did not run).
    void fail(const std::string& what);

private:
    std::string _root;
    std::vector<std::string> _written;
    bool _failed = false;
};

} // namespace art
