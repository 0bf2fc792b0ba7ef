/*
 * Tests the key and value store that keeps its data in memory, writes it out on flush() and reads
 * it back on reload(). Most tests store numbered generations, where each value names its
 * generation, so that a mix of two would be noticed. A flush puts the previous store aside as a
 * backup, and loading falls back to it when the main file is missing or damaged. Injected faults,
 * damaged files and leftover temporaries check that a reload finds one whole generation or, with
 * nothing usable left, an empty store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FaultyFileOps.h"
#include "tests/support/TempDir.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FileUtils.h"
#include "platform/io/StoreCodec.h"
#include "platform/io/UserDefault.h"

using namespace engine;
using Step = FaultyFileOps::Step;

namespace {

// The length is given because a plain literal would end at the NUL.
const std::string kNulKey("a\0b", 3);
const std::string kNulValue("\0x\0", 3);

class UserDefaultTest : public ::testing::Test {
protected:
    // The writable folder is set first, since the default store file lives in it. If the temporary
    // folder could not be made, the fatal check keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        FileUtils::getInstance()->setWritablePath(dir.path());
        ud()->setFilePath("");
    }
    // The temporary folder goes away after this, so both singletons have to let go of it here.
    void TearDown() override {
        FileUtils::getInstance()->reset();
        ud()->setFilePath("");
    }
    static UserDefault* ud() { return UserDefault::getInstance(); }

    // Sets (and flushes) a store whose every value names `generation`.
    static void storeGeneration(UserDefault& store, const std::string& generation) {
        setGeneration(store, generation);
        // A fatal check leaves this helper only; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(store.flush());
    }
    static void expectGeneration(UserDefault& store, const std::string& generation) {
        EXPECT_EQ(store.getStringForKey("player"), R"({"gen":")" + generation + R"("})");
        EXPECT_EQ(store.getStringForKey("lang"), "lang-" + generation);
        EXPECT_EQ(store.getStringForKey(kNulKey), kNulValue + generation);
        // The long value takes up most of the file, so a cut or a flipped byte in the middle of
        // the file lands in it.
        EXPECT_EQ(store.getStringForKey("pad"), std::string(3000, 'p') + generation);
    }
    // Changes the values in memory without flushing, for tests that want to watch or break the
    // flush themselves.
    static void setGeneration(UserDefault& store, const std::string& generation) {
        store.setStringForKey("player", R"({"gen":")" + generation + R"("})");
        store.setStringForKey("lang", "lang-" + generation);
        store.setStringForKey(kNulKey, kNulValue + generation);
        store.setStringForKey("pad", std::string(3000, 'p') + generation);
    }
    static StoreCodec::Map decodeFile(const std::string& bytes) {
        StoreCodec::Map m;
        // A fatal check cannot be used in a function that returns a value. After a failure the map
        // is empty, and a later at() throws.
        EXPECT_TRUE(StoreCodec::decode(bytes, m));
        return m;
    }

    TempDir dir;
};

TEST_F(UserDefaultTest, LivesInTheWritableFolderAndFollowsIt) {
    EXPECT_EQ(ud()->getFilePath(), dir.file("UserDefault.store"));
    EXPECT_EQ(ud()->getBackupPath(), dir.file("UserDefault.store.bak"));
    ud()->setStringForKey("k", "first");
    ASSERT_TRUE(ud()->flush());
    EXPECT_TRUE(dir.has("UserDefault.store"));

    TempDir other;
    FileUtils::getInstance()->setWritablePath(other.path());
    // The default path is not fixed at the first use: in the other folder the store finds no
    // value, and back in the first one it reads the flushed value again.
    EXPECT_EQ(ud()->getStringForKey("k", "none"), "none");
    FileUtils::getInstance()->setWritablePath(dir.path());
    EXPECT_EQ(ud()->getStringForKey("k"), "first");
}

TEST_F(UserDefaultTest, ArbitraryBytesSurviveARestart) {
    const std::pair<std::string, std::string> cases[] = {
        {"lang", "cn-hk"},
        {"player", R"({"level":37,"gold":1200,"tasks":[{"id":3,"done":true}],"name":"a\"b"})"},
        {"中文键", "玩家的存档：第三关"},
        {kNulKey, kNulValue},
        {"line\nbreak", "one\ntwo\r\n"},
        {"", "the empty key is a key"},
        {"big", std::string(100000, 'z')},
        {"\xff\xfe", "\x80\x81"},
    };
    for (const auto& [k, v] : cases) ud()->setStringForKey(k, v);
    ASSERT_TRUE(ud()->flush());
    // Drops what is in memory and reads the file, which stands in for a restart of the program.
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Main);
    for (const auto& [k, v] : cases) EXPECT_EQ(ud()->getStringForKey(k, "default"), v) << k;
    EXPECT_EQ(ud()->getStringForKey("never set", "default"), "default");
}

TEST_F(UserDefaultTest, AnEmptyValueIsNothingStored) {
    ud()->setStringForKey("a", "");
    EXPECT_EQ(ud()->getStringForKey("a", "dflt"), "dflt");

    ud()->setStringForKey("b", "x");
    ud()->setStringForKey("c", "y");
    ASSERT_TRUE(ud()->flush());
    // Setting an empty value and deleting the key come to the same thing: the default is returned,
    // now and after a reload.
    ud()->setStringForKey("b", "");
    ud()->deleteValueForKey("c");
    EXPECT_EQ(ud()->getStringForKey("b", "dflt"), "dflt");
    ASSERT_TRUE(ud()->flush());
    ud()->reload();
    EXPECT_EQ(ud()->getStringForKey("b", "dflt"), "dflt");
    EXPECT_EQ(ud()->getStringForKey("c", "dflt"), "dflt");
    // With its last value gone the store is still written, as a valid file with no records.
    EXPECT_TRUE(decodeFile(dir.get("UserDefault.store")).empty());
}

TEST_F(UserDefaultTest, OnlyFlushWritesAndARestartDropsWhatWasNotFlushed) {
    storeGeneration(*ud(), "1");
    const std::string onDisk = dir.get("UserDefault.store");
    {
        // No fault is set here; the object just counts the attempts to open a file for writing.
        FaultyFileOps watch;
        ud()->setStringForKey("player", "changed");
        ud()->setStringForKey("new", "value");
        EXPECT_EQ(watch.count(Step::OpenWrite), 0);
    }
    EXPECT_EQ(dir.get("UserDefault.store"), onDisk);
    ud()->reload();
    expectGeneration(*ud(), "1");
    EXPECT_EQ(ud()->getStringForKey("new"), "");

    // The game flushes several times in a row; an unchanged store is not
    // rewritten.
    FaultyFileOps watch;
    // The value equals the one just loaded, so the store does not count as changed and flush()
    // succeeds without opening a file.
    ud()->setStringForKey("lang", "lang-1");
    EXPECT_TRUE(ud()->flush());
    EXPECT_EQ(watch.count(Step::OpenWrite), 0);
}

TEST_F(UserDefaultTest, FlushKeepsThePreviousStoreAsBackup) {
    storeGeneration(*ud(), "1");
    // The first flush has no earlier file to put aside. From the second on, the backup is one
    // generation behind the store.
    EXPECT_FALSE(dir.has("UserDefault.store.bak"));
    storeGeneration(*ud(), "2");
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-1");
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store")).at("lang"), "lang-2");
    storeGeneration(*ud(), "3");
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-2");
    // Only the two files remain: no temporaries.
    EXPECT_EQ(dir.names().size(), 2u);
}

TEST_F(UserDefaultTest, AStoreFileChangedBehindTheStoreIsCheckedBeforeItBecomesTheBackup) {
    storeGeneration(*ud(), "older");
    storeGeneration(*ud(), "old");
    // Replaced by a file of the same size with other bytes: only a second
    // look tells it is damaged.
    std::string damaged = dir.get("UserDefault.store");
    // One changed byte in the middle keeps the size but breaks the checksum.
    damaged[damaged.size() / 2] ^= 0x55;
    dir.put("replacement", damaged);
    std::filesystem::rename(dir.file("replacement"), dir.file("UserDefault.store"));
    storeGeneration(*ud(), "new");
    // The damaged file was the only copy of "old", and it must not push out the good backup, so
    // the backup stays at "older" while the store goes on to "new".
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-older");

    // A good file put there by someone else is kept as the backup as usual.
    UserDefault other(dir.file("UserDefault.store"));
    storeGeneration(other, "other");
    storeGeneration(*ud(), "newer");
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-other");
}

TEST_F(UserDefaultTest, RemovesTemporariesLeftByAKilledWriter) {
    storeGeneration(*ud(), "1");
    dir.put("UserDefault.store.tmp-dead-1-2", "half a store");
    dir.put("UserDefault.store.bak.tmp-dead-3-4", "linked copy");
    // Shares the beginning of the store's name but has no temporary ending, so the cleanup must
    // leave it alone.
    dir.put("UserDefault.stored", "someone else's");
    ud()->reload();
    expectGeneration(*ud(), "1");
    EXPECT_FALSE(dir.has("UserDefault.store.tmp-dead-1-2"));
    EXPECT_FALSE(dir.has("UserDefault.store.bak.tmp-dead-3-4"));
    EXPECT_TRUE(dir.has("UserDefault.stored"));
}

// ---- a flush that fails part-way -------------------------------------------

struct FlushFault {
    const char* what;
    Step step;
    // Which call of that step fails, counted from 1. A flush renames twice, so 1 hits the backup
    // and 2 the store itself.
    int nth;
    // The most bytes one write may take. With 1000, the first write comes up short and the second
    // one, which should carry on from there, fails.
    std::size_t writeLimit;
};

void PrintTo(const FlushFault& f, std::ostream* os) { *os << f.what; }

class UserDefaultFlushFault : public UserDefaultTest, public ::testing::WithParamInterface<FlushFault> {};

TEST_P(UserDefaultFlushFault, FailsAndLeavesTheOldStore) {
    const FlushFault& f = GetParam();
    storeGeneration(*ud(), "old");
    storeGeneration(*ud(), "older-than-new"); // so that a backup exists too
    // The store now holds "old" and the backup another generation, so a store recovered from the
    // backup would not pass for the main one.
    storeGeneration(*ud(), "old");
    {
        FaultyFileOps faults;
        faults.failAt(f.step, f.nth);
        faults.limitWrites(f.writeLimit);
        setGeneration(*ud(), "new");
        EXPECT_FALSE(ud()->flush());
    }
    // The store and its backup, and nothing else.
    EXPECT_EQ(dir.names().size(), 2u) << "temporaries left behind";
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Main);
    // This includes the failed folder sync, which comes after the rename over the store, so the
    // old file has to be back in place by the time flush() returns false.
    expectGeneration(*ud(), "old");

    // Nothing is lost in memory either: once the disk behaves, the same
    // values go out.
    setGeneration(*ud(), "new");
    {
        FaultyFileOps faults;
        faults.failAt(f.step, f.nth);
        faults.limitWrites(f.writeLimit);
        EXPECT_FALSE(ud()->flush());
    }
    // No value is set again before this call, so a failed flush has to keep the store marked as
    // changed. Otherwise this one would succeed without writing.
    EXPECT_TRUE(ud()->flush());
    ud()->reload();
    expectGeneration(*ud(), "new");
}

// A flush is: read and check the current file (skipped here: the store wrote
// it itself), link it as the backup (rename #1), write a temporary, sync and
// close it, rename it over the store (rename #2), sync the folder.
INSTANTIATE_TEST_SUITE_P(
    EachStep, UserDefaultFlushFault,
    ::testing::Values(FlushFault{"OpenTemporary", Step::OpenWrite, 1, 0},
                      FlushFault{"ShortWriteThenError", Step::Write, 2, 1000},
                      FlushFault{"FirstWrite", Step::Write, 1, 0},
                      FlushFault{"SyncFile", Step::Fsync, 1, 0},
                      FlushFault{"CloseFile", Step::Close, 1, 0},
                      FlushFault{"RenameBackup", Step::Rename, 1, 0},
                      FlushFault{"RenameOverStore", Step::Rename, 2, 0},
                      FlushFault{"OpenFolder", Step::OpenFolder, 1, 0},
                      FlushFault{"SyncFolder", Step::FsyncFolder, 1, 0}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(UserDefaultTest, AFaultAtAnyCallLeavesTheOldOrTheNewStoreWhole) {
    // Fails the k-th file operation of a flush, for every k. A false result
    // must mean the old store; true, the new one; never anything else.
    int failures = 0;
    // Each round gets a new folder and store, so that one fault cannot affect the next. If a flush
    // made 12 calls, round 13 would be the first whose fault is not reached, and the loop would
    // end there.
    for (int k = 1;; ++k) {
        TempDir run;
        UserDefault store(run.file("s"));
        storeGeneration(store, "old");
        storeGeneration(store, "old");
        setGeneration(store, "new");
        bool ok;
        int calls;
        {
            FaultyFileOps faults;
            faults.failCall(k);
            ok = store.flush();
            // Read while the fault object still exists; the number is needed after the block to
            // tell whether call k was reached.
            calls = faults.calls();
        }
        if (calls < k) {
            EXPECT_TRUE(ok);
            break;
        }
        failures += !ok;
        // A new object has to read the file, where the one that flushed could answer from memory.
        UserDefault after(run.file("s"));
        EXPECT_EQ(after.getLoadedFrom(), UserDefault::Source::Main) << "call " << k;
        expectGeneration(after, ok ? "new" : "old");
    }
    // Guards against a loop that proves nothing. The number of rounds would not do, since a fault
    // can also be absorbed, as a failed hard link is by copying.
    EXPECT_GE(failures, 6);
}

TEST_F(UserDefaultTest, ShortWritesAndInterruptedCallsAreCarriedOn) {
    storeGeneration(*ud(), "old");
    ud()->setStringForKey("big", std::string(20000, 'b'));
    {
        FaultyFileOps flaky;
        // At 7 bytes a write, the 20000-byte value alone takes more than 2850 writes, so the
        // writer has to go on from the right offset many times.
        flaky.limitWrites(7);
        flaky.interruptEvery(3);
        storeGeneration(*ud(), "new");
    }
    ud()->reload();
    expectGeneration(*ud(), "new");
    EXPECT_EQ(ud()->getStringForKey("big"), std::string(20000, 'b'));
}

TEST_F(UserDefaultTest, WithoutHardLinksTheBackupIsACopy) {
    storeGeneration(*ud(), "1");
    {
        FaultyFileOps faults;
        // The flush still has to succeed: the backup is then made by copying the current file, so
        // it holds generation 1 as it would with a link.
        faults.failAt(Step::Link, 1);
        storeGeneration(*ud(), "2");
    }
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-1");
    ud()->reload();
    expectGeneration(*ud(), "2");
}

// ---- damaged files ---------------------------------------------------------

struct Damage {
    const char* what;
    // Takes the good file and returns the damaged one. A plain function pointer is enough because
    // the lambdas below capture nothing.
    std::string (*apply)(const std::string& good);
};

// Each entry has to be refused on load for the main file and for the backup. The header is 20
// bytes, so HeaderOnly ends where the records begin. Byte 9 is the second byte of the record
// count, so the flip turns 4 records into 260.
const Damage kDamages[] = {
    {"TruncatedToHalf", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"LastByteMissing", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"HeaderOnly", [](const std::string& g) { return g.substr(0, 20); }},
    {"FlippedByteInHeader", [](const std::string& g) { std::string b = g; b[9] ^= 0x01; return b; }},
    {"FlippedByteInValues", [](const std::string& g) { std::string b = g; b[b.size() / 2] ^= 0x40; return b; }},
    {"FlippedByteInChecksum", [](const std::string& g) { std::string b = g; b.back() ^= 0x80; return b; }},
    {"ExtraByte", [](const std::string& g) { return g + "x"; }},
    {"Garbage", [](const std::string& g) { return std::string(g.size(), '\xa5'); }},
    {"Text", [](const std::string&) { return std::string(R"({"player":"not our format"})"); }},
    {"Empty", [](const std::string&) { return std::string(); }},
    // Whole, but over the size no store reaches.
    {"OverTheSizeCap",
     [](const std::string& g) {
         StoreCodec::Map m;
         EXPECT_TRUE(StoreCodec::decode(g, m));
         // Lengths are stored in four bytes whatever their value, so the file grows by as much as
         // the value does. With a good file of 3094 bytes, the value grows by the cap + 1 - 3094,
         // and the file ends up one byte over the cap.
         m["pad"].resize(m["pad"].size() + AtomicFile::kMaxReadSize + 1 - g.size(), 'p');
         std::string big;
         // Encoding does not apply the read cap, so this file is well formed and is refused for
         // its size alone.
         EXPECT_TRUE(StoreCodec::encode(m, big));
         EXPECT_EQ(big.size(), AtomicFile::kMaxReadSize + 1);
         return big;
     }},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class UserDefaultDamage : public UserDefaultTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(UserDefaultDamage, ADamagedStoreFallsBackToTheBackup) {
    storeGeneration(*ud(), "1");
    storeGeneration(*ud(), "2");
    // Generation 2 was in the main file only, so after this the newest whole store is generation 1
    // in the backup.
    dir.put("UserDefault.store", GetParam().apply(dir.get("UserDefault.store")));
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Backup);
    expectGeneration(*ud(), "1");

    // The next flush repairs the store without pushing out the good backup,
    // even with nothing changed.
    ASSERT_TRUE(ud()->flush());
    EXPECT_EQ(decodeFile(dir.get("UserDefault.store.bak")).at("lang"), "lang-1");
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Main);
    expectGeneration(*ud(), "1");
}

TEST_P(UserDefaultDamage, BothDamagedGiveAnEmptyStoreThatStillWorks) {
    storeGeneration(*ud(), "1");
    storeGeneration(*ud(), "2");
    dir.put("UserDefault.store", GetParam().apply(dir.get("UserDefault.store")));
    dir.put("UserDefault.store.bak", GetParam().apply(dir.get("UserDefault.store.bak")));
    ud()->reload();
    // None means that neither file could be used. The store starts empty and gives defaults, and
    // the flush below has to work although both damaged files are still there.
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::None);
    EXPECT_EQ(ud()->getStringForKey("lang", "default"), "default");
    storeGeneration(*ud(), "3");
    ud()->reload();
    expectGeneration(*ud(), "3");
}

// The name of each damage becomes part of the test name, so it must be unique and hold just
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, UserDefaultDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(UserDefaultTest, AStoreReplacedByAnEndlessDeviceFallsBackToTheBackup) {
    storeGeneration(*ud(), "1");
    storeGeneration(*ud(), "2");
    // The file has to go first, since a link cannot be created under a name that is taken.
    std::filesystem::remove(dir.file("UserDefault.store"));
    std::filesystem::create_symlink("/dev/zero", dir.file("UserDefault.store"));
    ud()->reload();
    // The device never ends, so loading returns at all only because reading stops at the cap. It
    // then counts as a damaged store.
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Backup);
    expectGeneration(*ud(), "1");

    std::filesystem::remove(dir.file("UserDefault.store.bak"));
    std::filesystem::create_symlink("/dev/zero", dir.file("UserDefault.store.bak"));
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::None);
}

TEST_F(UserDefaultTest, AStoreTooBigToReadBackIsNeverWritten) {
    storeGeneration(*ud(), "1");
    // This value alone is as long as the cap, so with the header and the other records the file
    // would be over it.
    ud()->setStringForKey("pad", std::string(AtomicFile::kMaxReadSize, 'p'));
    EXPECT_FALSE(ud()->flush());
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Main);
    // The earlier value is still there: 3000 letters and the one digit of generation 1.
    EXPECT_EQ(ud()->getStringForKey("pad").size(), 3001u);
}

TEST_F(UserDefaultTest, AMissingStoreFallsBackToTheBackup) {
    storeGeneration(*ud(), "1");
    storeGeneration(*ud(), "2");
    // A missing main file is handled like a damaged one: the backup is used, and the source is
    // None once that is gone too.
    std::filesystem::remove(dir.file("UserDefault.store"));
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::Backup);
    expectGeneration(*ud(), "1");

    std::filesystem::remove(dir.file("UserDefault.store.bak"));
    ud()->reload();
    EXPECT_EQ(ud()->getLoadedFrom(), UserDefault::Source::None);
}

} // namespace
