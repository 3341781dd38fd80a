// The user's cache folder where each system puts it, and files in it that
// are replaced whole even while other writers and readers are at work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/CacheFolder.h"
#include "platform/core/ReplaceFile.h"

namespace {

std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string("tarnby-") + name);
    std::filesystem::remove_all(folder);
    return folder;
}

#ifdef _WIN32
// Local AppData, whose path Wine (and Windows from Vista on) also puts in
// the environment; XP names no such variable, and there is nothing to
// compare with.
TEST(UserCacheFolder, IsTarnbyInLocalApplicationData) {
    const std::optional<std::filesystem::path> folder = UserCacheFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->filename(), L"Tarnby");
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr) {
        GTEST_SKIP() << "LOCALAPPDATA is not set";
    }
    EXPECT_TRUE(std::filesystem::equivalent(folder->parent_path(), local))
        << folder->string() << " is not in " << std::filesystem::path(local).string();
}
#else
// Sets or clears an environment variable for one test.
class EnvironmentScope {
  public:
    EnvironmentScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentScope() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserCacheFolder, FollowsXdgCacheHomeElseHome) {
    const struct {
        const char* name;
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"XdgSet", "/var/tmp/xdg", "/var/tmp/xdg/tarnby"},
        {"XdgRelativeIsIgnored", "relative/cache", "/home/someone/.cache/tarnby"},
        {"XdgEmpty", "", "/home/someone/.cache/tarnby"},
        {"XdgUnset", nullptr, "/home/someone/.cache/tarnby"},
    };
    const EnvironmentScope home("HOME", "/home/someone");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentScope xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(UserCacheFolder(), std::filesystem::path(c.expected));
    }
}
#endif

TEST(ReadWholeFile, ReadsEveryByteUpToItsLimit) {
    const std::filesystem::path folder = FreshFolder("read-test");
    const std::filesystem::path file = folder / "kept.bootstrap";
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(ReplaceFileContents(file, std::string("se\0cond", 7)));
    EXPECT_EQ(ReadWholeFile(file, 100), std::string("se\0cond", 7));
    EXPECT_EQ(ReadWholeFile(file, 7), std::string("se\0cond", 7));
    EXPECT_EQ(ReadWholeFile(file, 6), std::nullopt) << "more than the limit";
    EXPECT_EQ(ReadWholeFile(folder / "missing", 100), std::nullopt);
    std::filesystem::remove_all(folder);
}

// Two windows replacing the same cached file side by side, and one reading
// it meanwhile: every read finds one writer's whole file, never a mix or a
// part.
TEST(CachedFile, WritersAtOnceNeverLeaveATornFile) {
    const std::filesystem::path folder = FreshFolder("race-test");
    const std::filesystem::path file = folder / "dns.bootstrap";
    constexpr int kWriters = 4;
    constexpr int kWrites = 40;
    std::vector<std::string> contents;
    for (int writer = 0; writer < kWriters; ++writer) {
        contents.push_back(std::string(256 * 1024, static_cast<char>('a' + writer)));
    }
    std::filesystem::create_directories(folder);
    ASSERT_FALSE(ReplaceFileContents(file, contents[0]));

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::optional<std::string> got = ReadWholeFile(file, 1 << 20);
            // A moment between a rename's two halves may show no file on
            // Windows; never a wrong one.
            if (got && std::find(contents.begin(), contents.end(), *got) == contents.end()) {
                ++torn;
            }
            ++reads;
        }
    });
    std::vector<std::thread> writers;
    std::atomic<int> failedWrites{0};
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            for (int write = 0; write < kWrites; ++write) {
                if (ReplaceFileContents(file, contents[static_cast<std::size_t>(writer)])) {
                    ++failedWrites;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    done = true;
    reader.join();

    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_GT(reads.load(), 0);
    const std::optional<std::string> last = ReadWholeFile(file, 1 << 20);
    ASSERT_TRUE(last);
    EXPECT_NE(std::find(contents.begin(), contents.end(), *last), contents.end());
#ifndef _WIN32
    // On Windows a replace that loses to the reader's open handle after the
    // system moved the old file away leaves the new one under its own name
    // (ReplaceFile.h says so); the file read stays whole all the same.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a writer's own file was left beside the cached one";
#endif
    // A write may lose to another's rename on Windows (the file is held
    // open by the reader); each such write leaves the other's file whole.
    EXPECT_LT(failedWrites.load(), kWriters * kWrites);
    std::filesystem::remove_all(folder);
}

}  // namespace
