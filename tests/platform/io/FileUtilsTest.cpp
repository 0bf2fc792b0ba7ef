/*
 * Tests file lookup, whole-file reading and writing, and the choice of the writable folder. A
 * relative name is tried against the search paths in order and an absolute one is used directly; a
 * failed read gives an empty result. The singleton keeps its paths between tests, so the fixture
 * resets it each time. The last part makes single steps of a write fail and checks that the target
 * and its folder look as they did before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/FaultyFileOps.h"
#include "tests/support/TempDir.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FileUtils.h"

using namespace engine;
using Step = FaultyFileOps::Step;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void TearDown() override {
        fu()->reset();
    }
    static FileUtils* fu() { return FileUtils::getInstance(); }
    // Two separate folders, so that a test can tell which search path a file came from. They
    // outlive TearDown(), which resets the paths that point into them.
    TempDir a, b;
};

// Sets an environment variable for a scope, or unsets it with nullopt.
class ScopedEnv {
public:
    // The old value is copied before the variable changes, because the pointer from getenv() may
    // not survive setenv(). The name is kept as a bare pointer and must outlive this object, as a
    // literal does.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string, since the two
    // are different states.
    ~ScopedEnv() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(FileUtilsTest, TheAssetRootIsTheDefaultSearchPath) {
    // The program chose its default root (this one the committed data).
    EXPECT_EQ(fu()->getAssetRoot(), TT_SOURCE_DIR "/data/");
    ASSERT_EQ(fu()->getSearchPaths().size(), 1u);
    EXPECT_EQ(fu()->getSearchPaths()[0], TT_SOURCE_DIR "/data/");

    // reset() comes back to the default, whatever was set since.
    fu()->setDefaultAssetRoot(b.path());
    // The default is now b and the current root a, so the reset below has to drop a and return to
    // b. The stored path also gains a trailing slash.
    fu()->setAssetRoot(a.path());
    fu()->reset();
    EXPECT_EQ(fu()->getSearchPaths(), std::vector<std::string>{b.path() + "/"});
    // reset() returns to the default but does not undo a change of the default itself, so it is
    // put back by hand for the tests that follow.
    fu()->setDefaultAssetRoot(TT_SOURCE_DIR "/data/");

    fu()->setAssetRoot(a.path());
    EXPECT_EQ(fu()->getSearchPaths(), std::vector<std::string>{a.path() + "/"});
    std::filesystem::create_directories(a.file("data"));
    a.put("data/storage.json", R"({"Gold":100})");
    EXPECT_EQ(fu()->getStringFromFile("data/storage.json"), R"({"Gold":100})");
    // A relative search path lies under the asset root.
    a.put("data/inner.json", "inner");
    fu()->addSearchPath("data");
    EXPECT_EQ(fu()->fullPathForFilename("inner.json"), a.file("data/inner.json"));
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    a.put("both.txt", "from a");
    b.put("both.txt", "from b");
    b.put("only-b.txt", "b alone");
    std::filesystem::create_directories(a.file("only-b.txt")); // a folder is not a file

    fu()->setSearchPaths({a.path(), b.path()});
    EXPECT_EQ(fu()->getStringFromFile("both.txt"), "from a");
    // The folder of that name in a comes first in the order but is passed over, so the search goes
    // on to b.
    EXPECT_EQ(fu()->fullPathForFilename("only-b.txt"), b.file("only-b.txt"));
    EXPECT_EQ(fu()->getStringFromFile("only-b.txt"), "b alone");

    // The flag puts the path at the front. b is in the list already, so it moves there and the
    // list still has two entries.
    fu()->addSearchPath(b.path(), true);
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{b.path() + "/", a.path() + "/"}));
    EXPECT_EQ(fu()->getStringFromFile("both.txt"), "from b");

    fu()->setSearchPaths({a.path()});
    EXPECT_TRUE(fu()->isFileExist("both.txt"));
    EXPECT_FALSE(fu()->isFileExist("only-b.txt"));
}

TEST_F(FileUtilsTest, MissingFilesGiveNothing) {
    fu()->setSearchPaths({a.path()});
    a.put("empty.txt", "");
    EXPECT_EQ(fu()->fullPathForFilename("nope.json"), "");
    EXPECT_FALSE(fu()->isFileExist("nope.json"));
    EXPECT_EQ(fu()->getStringFromFile("nope.json"), "");
    EXPECT_TRUE(fu()->getDataFromFile("nope.json").empty());
    EXPECT_EQ(fu()->getStringFromFile(""), "");
    EXPECT_EQ(fu()->getStringFromFile(a.path()), ""); // a folder
    // An empty file and a missing one both read as an empty string; isFileExist() is what tells
    // them apart.
    EXPECT_TRUE(fu()->isFileExist("empty.txt"));
    EXPECT_EQ(fu()->getStringFromFile("empty.txt"), "");

    // Absolute names are taken as they are, existing or not.
    EXPECT_EQ(fu()->fullPathForFilename(b.file("x")), b.file("x"));
    EXPECT_FALSE(fu()->isFileExist(b.file("x")));
}

TEST_F(FileUtilsTest, WritesAndReadsBytesExactly) {
    // The length is given because the first byte is a NUL, where a plain literal would end. The
    // text is 16 bytes in UTF-8 and the literal's own terminator is the 17th.
    const std::string bytes("\0\x01\xff\nline\r\n中文", 17);
    ASSERT_TRUE(fu()->writeStringToFile(bytes, a.file("s.bin")));
    EXPECT_EQ(fu()->getStringFromFile(a.file("s.bin")), bytes);
    const std::vector<unsigned char> data(200000, 0xab);
    ASSERT_TRUE(fu()->writeDataToFile(data, a.file("d.bin")));
    EXPECT_EQ(fu()->getDataFromFile(a.file("d.bin")), data);
    // Writing nothing over an existing file leaves it empty, with no old bytes behind the new end.
    ASSERT_TRUE(fu()->writeStringToFile("", a.file("s.bin")));
    EXPECT_EQ(a.get("s.bin"), "");
    // Missing parent folders are not created; the write fails.
    EXPECT_FALSE(fu()->writeStringToFile("x", a.file("no/such/folder/f")));
}

TEST_F(FileUtilsTest, FilesOverTheSizeCapReadAsNothing) {
    // The cap is inclusive: a file of exactly kMaxReadSize bytes is read, and one byte more gives
    // nothing at all, not a cut-off text.
    const std::string atCap(AtomicFile::kMaxReadSize, 'x');
    a.put("at.bin", atCap);
    EXPECT_EQ(fu()->getStringFromFile(a.file("at.bin")), atCap);
    a.put("over.bin", atCap + "x");
    EXPECT_EQ(fu()->getStringFromFile(a.file("over.bin")), "");
    // An endless device under the name ends at the cap too.
    std::filesystem::create_symlink("/dev/zero", a.file("zero"));
    // The old text shows that a failed read clears its output and does not leave the caller with
    // what was there before.
    std::string out = "stale";
    EXPECT_FALSE(AtomicFile::read(a.file("zero"), out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, NamesReachNoShell) {
    const std::string name = "a b; touch pwned $(touch pwned2) `touch pwned3` | > '\"*?.txt";
    fu()->setSearchPaths({a.path()});
    ASSERT_TRUE(fu()->writeStringToFile("odd", a.file(name)));
    EXPECT_EQ(fu()->getStringFromFile(name), "odd");
    EXPECT_EQ(a.names(), std::vector<std::string>{name});
    // A shell would have created these in the current folder, so that is where they are looked
    // for.
    for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

TEST_F(FileUtilsTest, WritablePathDefaultsToTheUsersDataFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string name, expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, relative or empty, it gives way to .local/share under
    // HOME.
    const Case cases[] = {
        // Until the program names its folder, the folder is the program's file name.
        {a.path(), b.path(), "", a.path() + "/platform_io_tests/"},
        {a.path(), b.path(), "mygame", a.path() + "/mygame/"},
        {std::nullopt, b.path(), "mygame", b.path() + "/.local/share/mygame/"},
        {"relative/is/ignored", b.path(), "mygame", b.path() + "/.local/share/mygame/"},
        {"", b.path(), "mygame", b.path() + "/.local/share/mygame/"},
        // A name that is no plain folder name stays inside the data folder.
        {a.path(), b.path(), "../escape", a.path() + "/app/"},
        {a.path(), b.path(), "..", a.path() + "/app/"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The name stays set from one row to the next, so the row without a name has to come
        // first.
        if (!c.name.empty()) fu()->setDataFolderName(c.name);
        EXPECT_EQ(fu()->getWritablePath(), c.expected);
        // The folder has to exist by the time its path has been handed out, so that a caller can
        // write there at once.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
    fu()->setWritablePath(a.file("mine"));
    EXPECT_EQ(fu()->getWritablePath(), a.file("mine") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(a.file("mine")));
}

struct WriteFault {
    const char* what;
    Step step;
    // Whether t.json is there before the write. Without it, a failed write must leave the folder
    // empty.
    bool targetExisted;
};

// GoogleTest finds this by argument lookup and prints the name of the case instead of the raw
// bytes of the struct.
void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.what; }

class FileUtilsWriteFault : public FileUtilsTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(FileUtilsWriteFault, LeavesTheTargetAsItWas) {
    const WriteFault& f = GetParam();
    if (f.targetExisted) a.put("t.json", "old content");
    {
        // The faults have a block of their own, so the object is gone before the checks below look
        // at the folder.
        FaultyFileOps faults;
        faults.failAt(f.step);
        EXPECT_FALSE(fu()->writeStringToFile(std::string(5000, 'n'), a.file("t.json")));
    }
    if (f.targetExisted) {
        // This holds for a failed folder sync too, so a write that reports failure may not leave
        // the new content in place. The list of names shows that no temporary stays behind.
        EXPECT_EQ(a.get("t.json"), "old content");
        EXPECT_EQ(a.names(), std::vector<std::string>{"t.json"});
    } else {
        EXPECT_TRUE(a.names().empty());
    }
}

// The names become part of the test names, so they must be unique and hold just letters and
// digits.
INSTANTIATE_TEST_SUITE_P(EachStep, FileUtilsWriteFault,
                         ::testing::Values(WriteFault{"Open", Step::OpenWrite, true},
                                           WriteFault{"Write", Step::Write, true},
                                           WriteFault{"Fsync", Step::Fsync, true},
                                           WriteFault{"Close", Step::Close, true},
                                           WriteFault{"Rename", Step::Rename, true},
                                           WriteFault{"OpenFolder", Step::OpenFolder, true},
                                           WriteFault{"FsyncFolder", Step::FsyncFolder, true},
                                           WriteFault{"FsyncFolderOfANewFile", Step::FsyncFolder, false},
                                           WriteFault{"RenameOfANewFile", Step::Rename, false}),
                         [](const auto& p) { return std::string(p.param.what); });

} // namespace
