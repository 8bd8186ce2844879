/*
 * Checks how names resolve to files through the search paths, how files are read and written
 * whole, and which folders become the resource root and the data folder. The lookup tests share
 * the FileUtils singleton, while the rule tests pass their inputs straight to static functions.
 * The fixture saves and restores the search paths. The working folder and the environment belong
 * to the whole process as well, so the tests that change them put them back themselves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::FileUtils;
using testing_support::TempFolder;

// Restores the process-wide search paths after a test changes them.
class FileUtilsTest : public ::testing::Test {
  protected:
    // The singleton outlives the test, so paths left behind would steer the lookups of the next
    // one. TearDown also runs after a failed ASSERT, which only leaves the test body.
    void SetUp() override { _saved = FileUtils::getInstance()->getSearchPaths(); }
    void TearDown() override { FileUtils::getInstance()->setSearchPaths(_saved); }
    TempFolder dir;

  private:
    std::vector<std::string> _saved;
};

TEST_F(FileUtilsTest, EarlierSearchPathWinsAndLaterOnesFillTheGaps) {
    FileUtils::createDirectories(dir.file("a"));
    FileUtils::createDirectories(dir.file("b/sub"));
    dir.write("a/both.txt", "from a");
    dir.write("b/both.txt", "from b");
    dir.write("b/sub/only-b.txt", "only b");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({dir.file("a"), dir.file("b")});

    EXPECT_EQ(files->fullPathForFilename("both.txt"), dir.file("a/both.txt"));
    EXPECT_EQ(files->getStringFromFile("sub/only-b.txt"), "only b");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    // A folder is not a file.
    EXPECT_FALSE(files->isFileExist("sub"));

    // The name both.txt was resolved to folder a just above. Moving b to the front has to change
    // the answer, so an earlier result must not survive a change of the search paths.
    files->addSearchPath(dir.file("b"), /*front=*/true);
    EXPECT_EQ(files->getStringFromFile("both.txt"), "from b");
}

TEST_F(FileUtilsTest, ResolvedNameIsLookedUpAgainWhenItsFileGoes) {
    FileUtils::createDirectories(dir.file("a"));
    FileUtils::createDirectories(dir.file("b"));
    dir.write("a/x.txt", "a");
    dir.write("b/x.txt", "b");
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({dir.file("a"), dir.file("b")});
    // This read makes the name resolve to folder a once. Without it the read after the unlink
    // would be a first lookup and would prove nothing about a remembered path.
    ASSERT_EQ(files->getStringFromFile("x.txt"), "a");
    ::unlink(dir.file("a/x.txt").c_str());
    EXPECT_EQ(files->getStringFromFile("x.txt"), "b");
}

TEST_F(FileUtilsTest, AbsolutePathPassesThrough) {
    // The explicit length is needed because the literal starts with a NUL byte: built from the
    // pointer alone, the string would be empty.
    dir.write("abs.bin", std::string("\x00\x01\xff", 3));
    auto* files = FileUtils::getInstance();
    // No search folder can supply the file, so it is found by its own path or not at all.
    files->setSearchPaths({"/nonexistent"});
    EXPECT_EQ(files->fullPathForFilename(dir.file("abs.bin")), dir.file("abs.bin"));
    EXPECT_EQ(files->getDataFromFile(dir.file("abs.bin")), (std::vector<uint8_t>{0, 1, 255}));
}

TEST_F(FileUtilsTest, UnreadableFileGivesEmptyDataAndNamesTheFile) {
    FileUtils::createDirectories(dir.file("folder"));
    auto* files = FileUtils::getInstance();
    struct Case {
        std::string name;
    } cases[] = {{dir.file("missing.bin")}, {dir.file("folder")}, {"relative/missing.bin"}};
    // A missing file, a folder and an unresolved relative name look alike to the caller: empty
    // data, with the reason only on stderr. One capture spans both reads.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(files->getDataFromFile(c.name).empty()) << c.name;
        EXPECT_EQ(files->getStringFromFile(c.name), "") << c.name;
        std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.name), std::string::npos) << logged;
    }
}

TEST_F(FileUtilsTest, ResourceRootRules) {
    FileUtils::createDirectories(dir.file("with/Resources"));
    FileUtils::createDirectories(dir.file("without"));
    struct Case {
        const char* env;
        std::string exeDir;
        std::string expected;
    } cases[] = {
        {"/env/res", dir.file("with"), "/env/res"},
        {"", dir.file("with"), dir.file("with/Resources")},
        {nullptr, dir.file("with"), dir.file("with/Resources")},
        {nullptr, dir.file("without"), dir.file("without/../Resources")},
    };
    // A non-empty environment value wins even when Resources lies inside the executable's folder;
    // an empty one counts as unset. The last case returns without/../Resources with its dots kept,
    // although no such folder was made.
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::defaultResourceRoot(c.env, c.exeDir), c.expected)
            << (c.env ? c.env : "(unset)") << " " << c.exeDir;
}

// A relative folder means what it means to the shell where it was given: the working folder
// at that moment, even after the process has moved elsewhere.
TEST_F(FileUtilsTest, RelativeSearchPathIsTakenFromTheWorkingFolder) {
    FileUtils::createDirectories(dir.file("top/build/Resources/sound"));
    dir.write("top/build/Resources/sound/bg.wav", "riff");
    char saved[4096];
    ASSERT_TRUE(::getcwd(saved, sizeof saved));
    ASSERT_EQ(::chdir(dir.file("top").c_str()), 0);
    auto* files = FileUtils::getInstance();
    files->setSearchPaths({"build/Resources"});
    files->addSearchPath("./build/", /*front=*/false);
    // Leaving the folder before the lookups is the point of the test: a path kept relative would
    // now mean /build/Resources and miss the file.
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(files->fullPathForFilename("sound/bg.wav"),
              dir.file("top/build/Resources/sound/bg.wav"));
    // Found through the second path: top/build plus Resources/sound/bg.wav is the same file as
    // before.
    EXPECT_EQ(files->getStringFromFile("Resources/sound/bg.wav"), "riff");
    ASSERT_EQ(::chdir(saved), 0);
}

TEST_F(FileUtilsTest, AbsolutePathRules) {
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    const std::string here = cwd;
    struct Case {
        std::string given, expected;
    } cases[] = {
        {"", ""},
        {"/abs/x", "/abs/x"},
        {"build/test/Resources", here + "/build/test/Resources"},
        {"./build//Resources/", here + "/build/Resources/"},
        {".", here},
    };
    // An empty name stays empty and does not become the working folder, which is what "." gives.
    // Of the slashes in ./build//Resources/ the doubled one is merged and the trailing one kept.
    for (const auto& c : cases) EXPECT_EQ(FileUtils::absolutePath(c.given), c.expected) << c.given;
    // The process's own root is absolute whatever ZORVANE_RESOURCES says.
    EXPECT_EQ(FileUtils::resourceRoot().front(), '/');
}

TEST_F(FileUtilsTest, DataFolderRules) {
    struct Case {
        const char* zorvane;
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/zv", "/xdg", "/home/u", "/data/zv"},
        {"", "/xdg", "/home/u", "/xdg/zorvane"},
        {nullptr, "/xdg", "/home/u", "/xdg/zorvane"},
        {nullptr, "", "/home/u", "/home/u/.local/share/zorvane"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/zorvane"},
    };
    // The first value that is neither null nor empty decides. The first is used as it stands, the
    // second gets /zorvane appended, and the home folder gets /.local/share/zorvane.
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::dataFolderFor(c.zorvane, c.xdg, c.home), c.expected);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWithItsParents) {
    const char* old = std::getenv("ZORVANE_DATA_DIR");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards the
    // pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    std::string folder = dir.file("deep/er/data");
    ::setenv("ZORVANE_DATA_DIR", folder.c_str(), 1);
    std::string writable = FileUtils::getInstance()->getWritablePath();
    // Restored ahead of the checks, so a failing ASSERT cannot leave the variable changed. A
    // variable that was set but empty goes back to empty, not to unset.
    if (old)
        ::setenv("ZORVANE_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("ZORVANE_DATA_DIR");
    EXPECT_EQ(writable, folder + "/");
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    std::string path = dir.file("out.txt");
    // Longer than the new text, so writing over it without truncating would leave a visible tail.
    dir.write("out.txt", "old contents that are longer");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new"));
    EXPECT_EQ(dir.read("out.txt"), "new");
    std::string listing;
    // With -A the listing includes dot files, so a temporary left under a hidden name would show
    // up as an extra line.
    FILE* ls = ::popen(("ls -A '" + dir.path() + "'").c_str(), "r");
    char line[256];
    while (ls && fgets(line, sizeof line, ls)) listing += line;
    if (ls) ::pclose(ls);
    EXPECT_EQ(listing, "out.txt\n");
}

TEST_F(FileUtilsTest, AtomicWriteIntoMissingFolderFailsAndSaysWhere) {
    // The write does not create missing parents, unlike getWritablePath() above; it returns false
    // and logs the target's path.
    std::string path = dir.file("no/such/folder/out.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, "x"));
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("no/such/folder/out.txt"), std::string::npos) << logged;
}

}  // namespace
