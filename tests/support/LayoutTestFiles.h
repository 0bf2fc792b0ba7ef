#pragma once

#include <map>
#include <string>

#include "platform/layout/LayoutDocument.h"

// Layout documents served from memory while a test runs, by local path
// ("prefabs/ComboEft.json"); the real files are served again afterwards.
class LayoutTestFiles {
public:
    LayoutTestFiles() {
        engine::LayoutDocument::setSource([this](const std::string& path, std::string& text) {
            auto it = files.find(path);
            if (it == files.end()) return false;
            text = it->second;
            return true;
        });
    }
    ~LayoutTestFiles() { engine::LayoutDocument::setSource(nullptr); }
    LayoutTestFiles(const LayoutTestFiles&) = delete;
    LayoutTestFiles& operator=(const LayoutTestFiles&) = delete;

    std::string& operator[](const std::string& path) { return files[path]; }

    std::map<std::string, std::string> files;
};
