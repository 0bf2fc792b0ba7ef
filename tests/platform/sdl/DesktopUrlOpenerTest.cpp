/*
 * Checks which addresses DesktopUrlOpener passes to an external program and in what form. SetUp
 * writes a script that records its arguments in a file, and the tests look for that file, because
 * the script runs as a process of its own and may finish after the call returns.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/Application.h"
#include "platform/sdl/DesktopUrlOpener.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

class DesktopUrlOpenerSpawn : public ::testing::Test {
protected:
    // A stand-in opener that writes its arguments, one a line, to a file.
    void SetUp() override {
        script = dir.file("opener");
        out = dir.file("args");
        // The script writes to a temporary name and renames it at the end, so a waiting test never
        // reads a half-written file.
        dir.put("opener", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out + ".tmp\"\nmv \"" +
                              out + ".tmp\" \"" + out + "\"\n");
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    }

    // Polls every 10 ms, at most 500 times, so a script that never ran costs about five seconds
    // before the comparison fails.
    std::string waitForArgs() {
        for (int i = 0; i < 500 && !dir.has("args"); ++i) ::usleep(10000);
        return dir.get("args");
    }

    TempDir dir;
    std::string script, out;
};

TEST_F(DesktopUrlOpenerSpawn, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    DesktopUrlOpener opener(script);
    // Shell syntax inside the address reaches the opener as plain text.
    const std::string url = "https://example.org/?q=$(touch${IFS}pwned);x=`id`&y='1'|z";
    EXPECT_TRUE(opener(url));
    EXPECT_EQ(waitForArgs(), url + "\n");
    EXPECT_FALSE(dir.has("pwned"));
}

TEST_F(DesktopUrlOpenerSpawn, RefusedAddressesAndMissingOpenersStartNothing) {
    // Here the script exists but the scheme is refused; in the next line the scheme is fine but
    // the program does not exist.
    EXPECT_FALSE(DesktopUrlOpener(script)("file:///etc/passwd"));
    EXPECT_FALSE(DesktopUrlOpener(dir.file("no-such-opener"))("https://example.org"));
    EXPECT_FALSE(DesktopUrlOpener("")("https://example.org"));
    ::usleep(50000);
    // A wrongly started script would write its file a little later, hence the pause before this
    // check.
    EXPECT_FALSE(dir.has("args"));
}

TEST_F(DesktopUrlOpenerSpawn, InstallsAsTheApplicationsOpener) {
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    app.setURLOpener(DesktopUrlOpener(script).asOpener());
    EXPECT_TRUE(app.openURL("market://details?id=org.example.game"));
    EXPECT_EQ(waitForArgs(), "market://details?id=org.example.game\n");
    EXPECT_FALSE(app.openURL("about:blank"));
    // The refused address is recorded as well, so the list counts requests and not successes.
    EXPECT_EQ(app.getOpenedURLs().size(), 2u);
}

}  // namespace
