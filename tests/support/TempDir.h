/*
 * Creates a uniquely named folder on construction and deletes it on destruction, with small
 * helpers that resolve names against it. The path stays empty if creation fails.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tiletray-test-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
        // buffer rather than the string itself.
        if (::mkdtemp(buf.data())) _path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        // The empty check skips a folder that was never created, and the error_code keeps the
        // destructor from throwing.
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the same folder a second time, while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

    // Plain (non-atomic) helpers for arranging and inspecting files.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(_path)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::string _path;
};
