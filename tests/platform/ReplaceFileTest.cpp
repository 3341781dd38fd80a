// ReplaceFileContents: the target ends up holding the bytes exactly, or it is
// left as it was, and no file of the helper's own stays in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "CaseName.h"
#include "platform/core/ReplaceFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// An absent or unopenable file gives the text "<missing>", so a comparison with "" passes only for
// a file that is there and empty. Binary mode keeps Windows from turning "\r\n" into "\n" on the
// way in.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next line runs. A failed write is not reported here.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Lists one level only, dot files included, so a temporary file left behind by the helper shows
// up. The iterator's order is unspecified; sorting lets callers compare against a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder of the test's own, gone with everything in it at the end;
// under base when one is given (the small file system).
class Folder {
  public:
    // Must run inside a test, because current_test_info() is null outside one. A parameterized
    // test's name contains a slash, as in "/ToAFile"; hashing it leaves only digits for the folder
    // name.
    explicit Folder(const fs::path& base = fs::temp_directory_path()) {
        const std::string stem =
            "tarnby-replace-" + std::to_string(std::hash<std::string>()(
                                    testing::UnitTest::GetInstance()->current_test_info()->name()));
        for (int n = 0;; ++n) {
            m_path = base / (stem + "-" + std::to_string(n));
            std::error_code error;
            // When the folder already exists, create_directory returns false without setting an
            // error, and the loop goes on to the next number. A real error, or n reaching 1001,
            // leaves the path empty, which each test asserts against before it touches any file.
            if (fs::create_directory(m_path, error)) break;
            if (error || n > 1000) {
                m_path.clear();
                break;
            }
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes symbolic links without following them, so a link to /tmp costs only the
    // link.
    ~Folder() {
        std::error_code ignored;
        if (!m_path.empty()) fs::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the first object still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return m_path; }
    fs::path operator/(const char* name) const { return m_path / name; }

  private:
    fs::path m_path;
};

// The length is given because the constructor from a plain literal would stop at the zero byte,
// after 15 of the 28 bytes. The "\r\n" and "\r\r\n" would show any newline translation.
const std::string kBytes("line one\r\nzero \0 byte\r\r\nlast", 28);

TEST(ReplaceFileContents, NewFileHoldsTheBytesExactlyAndNothingElseIsLeft) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The result is a std::error_code, which is true when it holds an error, so EXPECT_FALSE means
    // success.
    EXPECT_FALSE(ReplaceFileContents(folder / "out.log", kBytes));
    EXPECT_EQ(Contents(folder / "out.log"), kBytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.log"});
}

TEST(ReplaceFileContents, ExistingFileIsReplacedWholeByShorterAndEmptyContents) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The old contents are longer than the new, so overwriting without truncating would leave a
    // tail of x's behind "short".
    Write(folder / "out.log", std::string(5000, 'x'));
    EXPECT_FALSE(ReplaceFileContents(folder / "out.log", "short"));
    EXPECT_EQ(Contents(folder / "out.log"), "short");
    EXPECT_FALSE(ReplaceFileContents(folder / "out.log", ""));
    EXPECT_EQ(Contents(folder / "out.log"), "");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.log"});
}

TEST(ReplaceFileContents, NameWithoutAFolderIsWrittenInTheCurrentOne) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path before = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before the folder is removed.
    fs::current_path(folder.Path());
    const std::error_code error = ReplaceFileContents("plain.log", "text");
    fs::current_path(before);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(Contents(folder / "plain.log"), "text");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"plain.log"});
}

TEST(ReplaceFileContents, FailuresNameTheReasonAndLeaveTheFolderAsItWas) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    fs::create_directory(folder / "taken.log");
    Write(folder / "taken.log" / "inside", "kept");

    // Comparing two error_codes compares category as well as number. std::make_error_code gives
    // the generic category, so the helper's codes must be in that category to match.
    EXPECT_EQ(ReplaceFileContents(folder / "taken.log", kBytes),
              std::make_error_code(std::errc::is_a_directory));
    EXPECT_EQ(Contents(folder / "taken.log" / "inside"), "kept");
    // The missing parent folder must not be created either; the listing below would show it.
    EXPECT_EQ(ReplaceFileContents(folder.Path() / "missing" / "out.log", kBytes),
              std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken.log"});
    EXPECT_EQ(Names(folder / "taken.log"), std::vector<std::string>{"inside"});
}

#ifdef _WIN32

// ReplaceFileW carries the old file's attributes over to the new one.
TEST(ReplaceFileContents, ReplacedFileKeepsItsAttributes) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path target = folder / "hidden.log";
    Write(target, "old");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(ReplaceFileContents(target, "new"));
    EXPECT_EQ(Contents(target), "new");
    EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"hidden.log"});
}

// A file that may not be written stays as it is, as it did when the save
// opened it for writing.
TEST(ReplaceFileContents, ReadOnlyFileIsLeftAsItWas) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path target = folder / "locked.log";
    Write(target, "old");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReplaceFileContents(target, "new"),
              std::make_error_code(std::errc::permission_denied));
    // DeleteFile refuses a read-only file, so the attribute is cleared before the folder is
    // cleaned up.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"locked.log"});
}

#else

// lstat describes a link itself, not what it points to. A failure gives 0, which matches no file
// type.
mode_t ModeOf(const fs::path& file) {
    struct stat status {};
    return lstat(file.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST(ReplaceFileContents, ReplacedFileKeepsItsModeAndANewOneGetsTheUsualMode) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Mode 0444 shows that a file without write permission is still replaced here. The mode is set
    // after Write, which could not open such a file as an ordinary user.
    for (const mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
        SCOPED_TRACE(mode);
        const fs::path target = folder / "kept.log";
        Write(target, "old");
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        EXPECT_FALSE(ReplaceFileContents(target, "new"));
        EXPECT_EQ(Contents(target), "new");
        EXPECT_EQ(ModeOf(target) & 07777, mode);
        fs::remove(target);
    }
    // umask can be read only by setting it, so the second call restores the old value. With a mask
    // of 022 the new file is expected to have 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_FALSE(ReplaceFileContents(folder / "new.log", "new"));
    EXPECT_EQ(ModeOf(folder / "new.log") & 07777, 0666u & ~mask);
}

// The superuser saving over another user's file leaves it theirs.
TEST(ReplaceFileContents, ReplacedFileKeepsItsOwnerWhereTheProcessMaySetIt) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path target = folder / "theirs.log";
    Write(target, "old");
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    // Under a common mask of 022 a new file would get 0644, so 0604 can only have come from the
    // old file.
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    EXPECT_FALSE(ReplaceFileContents(target, "new"));
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

struct LinkCase {
    const char* name;
    const char* pointsTo;  // inside the folder, or absolute
    bool isFile;           // a file there that must keep "elsewhere"
};

class ReplaceLink : public testing::TestWithParam<LinkCase> {};

TEST_P(ReplaceLink, OwnLinkMakesWayForTheFileAndIsNeverWrittenThrough) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    // An absolute right-hand side replaces the left, so "/dev/full" stays "/dev/full" while
    // "missing.txt" lands in the folder.
    const fs::path pointsTo = folder.Path() / GetParam().pointsTo;
    if (GetParam().isFile) Write(pointsTo, "elsewhere");
    fs::create_symlink(pointsTo, folder / "out.log");
    EXPECT_FALSE(ReplaceFileContents(folder / "out.log", kBytes));
    EXPECT_TRUE(S_ISREG(ModeOf(folder / "out.log")));
    EXPECT_EQ(Contents(folder / "out.log"), kBytes);
    if (GetParam().isFile) {
        EXPECT_EQ(Contents(pointsTo), "elsewhere");
    }
    // Reached only by links pointing inside the folder. "ToNothing" expects out.log alone, so
    // creating missing.txt through the link would fail here.
    if (pointsTo.parent_path() == folder.Path()) {
        std::vector<std::string> expected{"out.log"};
        if (GetParam().isFile) expected.push_back(GetParam().pointsTo);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(folder.Path()), expected);
    }
}

// Writes to /dev/full fail for lack of space, so writing through that link would return an error.
// The link to /tmp must be replaced, not refused as a directory.
INSTANTIATE_TEST_SUITE_P(Links, ReplaceLink,
                         testing::Values(LinkCase{"ToAFile", "elsewhere.txt", true},
                                         LinkCase{"ToNothing", "missing.txt", false},
                                         LinkCase{"ToTheFullDevice", "/dev/full", false},
                                         LinkCase{"ToAFolder", "/tmp", false}),
                         CaseName());

TEST(ReplaceFileContents, AnotherUsersLinkIsRefusedAndStays) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    Write(folder / "elsewhere.txt", "elsewhere");
    fs::create_symlink(folder / "elsewhere.txt", folder / "out.log");
    // lchown changes the link; chown would follow it and give away elsewhere.txt instead.
    if (lchown((folder / "out.log").c_str(), 65534, 65534) != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    EXPECT_EQ(ReplaceFileContents(folder / "out.log", kBytes),
              std::make_error_code(std::errc::operation_not_permitted));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder / "out.log")));
    EXPECT_EQ(Contents(folder / "elsewhere.txt"), "elsewhere");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"elsewhere.txt", "out.log"}));
}

TEST(ReplaceFileContents, SpecialFileIsRefusedAndStays) {
    Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Opening a pipe for writing blocks until a reader comes, so a helper that opened it that way
    // would hang this test. The checks look only at its mode and name.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(ReplaceFileContents(folder / "pipe", kBytes),
              std::make_error_code(std::errc::operation_not_permitted));
    EXPECT_TRUE(S_ISFIFO(ModeOf(folder / "pipe")));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"pipe"});
}

// A full disk, on the small file system of run_on_small_disk.sh
// (tarnby_replace_file_small_disk): the write fails part way, and the old
// file comes through whole.
TEST(ReplaceFileContents, FullDiskLeavesTheOldFileWhole) {
    const char* disk = std::getenv("TARNBY_SMALL_DISK");
    if (!disk) GTEST_SKIP() << "needs the small file system of run_on_small_disk.sh";
    // Braces are needed: with parentheses this line would declare a function.
    Folder folder{fs::path(disk)};
    ASSERT_FALSE(folder.Path().empty());
    const fs::path target = folder / "out.log";
    const std::string old(20000, 'o');
    Write(target, old);
    // Write reports no failure, so this confirms that the old file fitted on the disk.
    ASSERT_EQ(Contents(target).size(), old.size());

    const std::string big(200000, 'n');  // more than the disk holds
    EXPECT_EQ(ReplaceFileContents(target, big),
              std::make_error_code(std::errc::no_space_on_device));
    // Comparing inside EXPECT_TRUE keeps a failure from printing 20000 bytes.
    EXPECT_TRUE(Contents(target) == old) << "the old file was changed";
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"out.log"});
    // What fits is still written.
    EXPECT_FALSE(ReplaceFileContents(target, "fits"));
    EXPECT_EQ(Contents(target), "fits");
}

#endif

}  // namespace
