// cirrus links no harness: it hands the developer options to the cirrus-dev beside its own
// executable. The real programs, as a developer runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

// A code of -1 means no exit status was obtained. Real exit codes run from 0 to 255, so it can't
// be mistaken for one.
struct Ran {
    int code = -1;
    std::string output;
};

// Runs a command line (fixed by the test) and collects what it prints.
Ran RunCommand(const std::string& command) {
    Ran ran;
    // Error output is redirected into the same pipe, so a failed expectation can print everything
    // the program said.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return ran;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) ran.output += buffer.data();
    // Reading to the end comes first, because pclose waits for the command to finish. The status
    // it returns is packed and must go through WEXITSTATUS, which is valid only after a normal
    // exit.
    const int status = ::pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string Program(const std::string& name) { return std::string(cirrus::test::ProgramDir()) + "/" + name; }

TEST(DeveloperProgram, CirrusRunsTheSandboxThroughCirrusDevBesideIt) {
    ASSERT_TRUE(std::filesystem::exists(Program("cirrus-dev"))) << "build cirrus-dev with the suite";
    cirrus::test::TempDir data;
    const Ran ran = RunCommand("SDL_AUDIODRIVER=dummy " + Program("cirrus") + " --headless --sandbox " +
                               cirrus::test::AssetsDir() +
                               "/Levels/Normal/Level_1.json --seconds 0.5 --data-dir " + data.path());
    EXPECT_EQ(ran.code, 0) << ran.output;
    // Half a second in 30 steps means each fixed step covers 1/60 of a second.
    EXPECT_NE(ran.output.find("Sandbox: 30 fixed steps"), std::string::npos) << ran.output;
}

TEST(DeveloperProgram, CirrusAloneRefusesADeveloperOptionAndSaysWhereCirrusDevShouldBe) {
    cirrus::test::TempDir alone;
    // Only cirrus is copied into the fresh folder, so no cirrus-dev sits beside it and the lookup
    // must fail.
    std::filesystem::copy_file(Program("cirrus"), alone.File("cirrus"));
    std::filesystem::permissions(alone.File("cirrus"), std::filesystem::perms::owner_all);
    for (const char* option : {"--headless --autoplay", "--screenshot out.png", "--screen play"}) {
        SCOPED_TRACE(option);
        const Ran ran = RunCommand(alone.File("cirrus") + " " + option + " --data-dir " + alone.path());
        EXPECT_EQ(ran.code, 2);
        // The message has to name the full path in the temporary folder, which shows that the
        // search starts from the running executable.
        EXPECT_NE(ran.output.find(alone.File("cirrus-dev")), std::string::npos) << ran.output;
    }
    // Playing needs no developer program.
    const Ran play = RunCommand("SDL_AUDIODRIVER=dummy " + alone.File("cirrus") +
                                " --headless --frames 2 --data-dir " + alone.path());
    EXPECT_EQ(play.code, 0) << play.output;
}

}  // namespace
