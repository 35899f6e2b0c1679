/*
 * Tests whole-file replacement: ReplaceFileAtomically writes new content in place of a path,
 * either through an unnamed temporary or through a named one (TReplaceOptions::unnamedTemporary),
 * and each test runs both ways through kWays. The checks cover the mode of a new file under the
 * umask, keeping the permission bits on replacement, following symbolic links, refusing anything
 * that is not a regular file, the optional refusal of read-only files, long names, and a writer
 * killed mid-write. After each write the folder is listed to show that no temporary file was left
 * behind. Code that changes the process umask, or that must be killed, runs in a forked child.
 */
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/unique_fd.h"
#include "support/files.h"
#include "support/run_in_child.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;
using karuneo::test::FolderNames;
using karuneo::test::ReadBytes;
using karuneo::test::RunInChild;
using karuneo::test::WriteBytes;

// Keeps the permission bits together with setuid, setgid and sticky, dropping the file-type bits
// so the result compares directly with chmod modes.
mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Forces the named-temporary way, the one used where an unnamed file cannot be made.
TReplaceOptions named() {
    TReplaceOptions o;
    o.unnamedTemporary = false;
    return o;
}

// Both ways of writing: the unnamed file of local file systems and the named temporary of the
// others.
const TReplaceOptions kWays[] = {TReplaceOptions{}, named()};

class AtomicFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir.path() / "out.xml";
};

// umask applies to the whole process, so each write runs in a child through RunInChild, and the
// test process keeps its own umask.
TEST_F(AtomicFileTest, NewFileGetsTheUsualModeNarrowedByTheUmask) {
    for (const auto& way : kWays) {
        for (mode_t umask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
            fs::remove(file);
            const int rc = RunInChild([&] {
                ::umask(umask);
                try {
                    // An exception is turned into exit code 1 so that a failure in the child shows
                    // up as rc != 0 instead of escaping the child.
                    ReplaceFileAtomically(file, "new", way);
                } catch (...) {
                    return 1;
                }
                return 0;
            });
            ASSERT_EQ(rc, 0);
            // For example, umask 027 gives 0666 & ~027 = 0640; a new file never gets execute bits.
            EXPECT_EQ(modeOf(file), 0666 & ~umask) << "umask " << std::oct << umask;
            EXPECT_EQ(ReadBytes(file), "new");
            // Only the target remains, so neither way leaves a temporary beside it.
            EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out.xml"});
        }
    }
}

// The old content is longer than the new, so a leftover tail would show up in ReadBytes; the chmod
// before each write shows the mode is copied from the existing file, not derived from the umask.
TEST_F(AtomicFileTest, ReplacementKeepsThePermissionBitsAndLeavesNoTemporary) {
    for (const auto& way : kWays) {
        for (mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0604}, mode_t{0755}}) {
            WriteBytes(file, "an older and longer content that must disappear entirely");
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            ReplaceFileAtomically(file, "new", way);
            EXPECT_EQ(ReadBytes(file), "new");
            // Execute bits such as those of 0755 survive, so the copy covers the full mode and not
            // just read and write.
            EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
            EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out.xml"});
        }
    }
}

TEST_F(AtomicFileTest, LinksAreFollowedAndStayLinks) {
    fs::create_directory(dir.path() / "real");
    const fs::path target = dir.path() / "real" / "a.xml";
    struct Case {
        const char* what;
        fs::path link;
        fs::path linkText;
    } cases[] = {
        {"absolute link", dir.path() / "abs.xml", target},
        {"relative link", dir.path() / "rel.xml", fs::path("real") / "a.xml"},
        {"link to a link", dir.path() / "chain.xml", dir.path() / "abs.xml"},
    };
    // All links are made before any write because "chain.xml" points at "abs.xml", which must
    // already exist.
    for (const auto& c : cases) fs::create_symlink(c.linkText, c.link);
    for (const auto& c : cases) {
        WriteBytes(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        // Writing through the link must change the final target and keep its 0640 mode.
        ReplaceFileAtomically(c.link, std::string("via ") + c.what);
        EXPECT_EQ(ReadBytes(target), std::string("via ") + c.what);
        EXPECT_EQ(modeOf(target), 0640u) << c.what;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.what;
        // The link keeps its original text, so it was never replaced by a regular file.
        EXPECT_EQ(fs::read_symlink(c.link), c.linkText) << c.what;
    }
    // The target's folder holds only the target after writes through every kind of link.
    EXPECT_EQ(FolderNames(dir.path() / "real"), std::vector<std::string>{"a.xml"});

    // A link to nothing yet: the file it names is made, as an ordinary open would.
    fs::create_symlink("real/b.xml", dir.path() / "dangling.xml");
    // A dangling link is followed, and the missing file it names is created while the link stays a
    // link.
    ReplaceFileAtomically(dir.path() / "dangling.xml", "made");
    EXPECT_EQ(ReadBytes(dir.path() / "real" / "b.xml"), "made");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.xml"));

    fs::create_symlink("loop2.xml", dir.path() / "loop1.xml");
    fs::create_symlink("loop1.xml", dir.path() / "loop2.xml");
    // Two links pointing at each other cannot be resolved, so the write fails with
    // EAtomicFileError.
    EXPECT_THROW(ReplaceFileAtomically(dir.path() / "loop1.xml", "x"), EAtomicFileError);
}

// Each kind of special file must be refused with "not a regular file", leaving the folder exactly
// as it was.
TEST_F(AtomicFileTest, RefusesWhatIsNotARegularFileAndChangesNothing) {
    const fs::path folder = dir.path() / "folder";
    const fs::path fifo = dir.path() / "fifo";
    const fs::path socketPath = dir.path() / "sock";
    const fs::path device = dir.path() / "null";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strict less-than leaves room in sun_path for the terminating zero byte that strcpy writes.
    ASSERT_LT(socketPath.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A node of the null device inside the test's own folder: whatever goes wrong, no device of
    // the system is at stake. Only root may make one.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    fs::create_symlink(fifo, dir.path() / "to-fifo");

    std::vector<fs::path> targets{folder, fifo, socketPath, dir.path() / "to-fifo"};
    // The device node is tested only when mknod succeeded, which takes root.
    if (haveDevice) targets.push_back(device);
    // This listing is the baseline: no failed attempt may add a temporary or remove an entry.
    const auto before = FolderNames(dir.path());
    for (const auto& way : kWays) {
        for (const auto& target : targets) {
            try {
                ReplaceFileAtomically(target, "data", way);
                ADD_FAILURE() << target << " was replaced";
            } catch (const EAtomicFileError& e) {
                EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(FolderNames(dir.path()), before);
    EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketPath));
    if (haveDevice) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
}

// With refuseReadOnly the write must fail and leave content and folder untouched; without it, a
// 0444 file is replaced and keeps 0444.
TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedOnlyWhenAsked) {
    TReplaceOptions refuse;
    refuse.refuseReadOnly = true;
    WriteBytes(file, "protected");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // A 0444 file counts as read-only here, while a missing path (checked below) does not.
    EXPECT_TRUE(IsReadOnlyFile(file));
    try {
        ReplaceFileAtomically(file, "new", refuse);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EAtomicFileError& e) {
        EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), "protected");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"out.xml"});

    // The settings files keep what they always did: a write replaces them, bits and all.
    ReplaceFileAtomically(file, "new");
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(modeOf(file), 0444u);

    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_FALSE(IsReadOnlyFile(file));
    // A missing file is not read-only, so refuseReadOnly never blocks the creation of a new file.
    EXPECT_FALSE(IsReadOnlyFile(dir.path() / "missing"));
    ReplaceFileAtomically(file, "writable", refuse);
    EXPECT_EQ(ReadBytes(file), "writable");
}

// The temporary's name does not grow with the target's, so every name the system allows works.
TEST_F(AtomicFileTest, FileNamesUpToTheSystemLimitWork) {
    // The lengths count the whole file name: length - 4 letters plus ".xml", up to 255, which is
    // the usual single-name limit on Linux file systems.
    for (const auto& way : kWays) {
        for (std::size_t length : {244u, 250u, 255u}) {
            const fs::path longName = dir.path() / (std::string(length - 4, 'n') + ".xml");
            ReplaceFileAtomically(longName, "first", way);
            ReplaceFileAtomically(longName, "second", way);
            EXPECT_EQ(ReadBytes(longName), "second") << length;
            fs::remove(longName);
        }
        // A 256-character name is over that limit, so the write fails with EAtomicFileError.
        EXPECT_THROW(ReplaceFileAtomically(dir.path() / std::string(256, 'n'), "x", way), EAtomicFileError);
        // Each successful name was removed, and the failed write left no temporary, so the folder
        // is empty.
        EXPECT_TRUE(FolderNames(dir.path()).empty());
    }
}

// A writer killed at any moment leaves the old or the new content, and at most a temporary that
// the next write into the folder removes.
TEST_F(AtomicFileTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    // One MiB per content makes each write long enough for a kill to land in the middle of it.
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    // A fixed seed makes the kill times repeat from run to run.
    std::mt19937 random(12345);
    for (const auto& way : kWays) {
        WriteBytes(file, "old");
        for (int run = 0; run < 12; ++run) {
            pid_t pid = ::fork();
            if (pid == 0) {
                // The child alternates between the two contents forever and never returns; it only
                // ends when killed.
                for (int i = 0;; ++i) ReplaceFileAtomically(file, i % 2 == 0 ? a : b, way);
            }
            // Waits a random delay under 30 ms, then kills the child wherever it has got to.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            const std::string now = ReadBytes(file);
            // Whatever the kill interrupted, the target must hold one whole version, never a mix
            // or a truncated file.
            EXPECT_TRUE(now == "old" || now == a || now == b)
                << "run " << run << ": " << now.size() << " bytes";
        }
        // Leftovers of the killed writers go with the next write, except a young named one and
        // one that a live writer still holds.
        const fs::path young = dir.path() / ".krt-young1";
        const fs::path held = dir.path() / ".krn-held01";
        WriteBytes(young, "y");
        WriteBytes(held, "h");
        // Every ".kr" file except "young" is dated an hour back, so leftovers of the killed
        // writers count as old.
        const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& e : fs::directory_iterator(dir.path())) {
            if (e.path() != young && e.path().filename().string().starts_with(".kr"))
                fs::last_write_time(e.path(), hourAgo);
        }
        {
            // The exclusive lock stands in for a live writer and is held only during this write,
            // because the scope ends right after it.
            const UniqueFd holder(::open(held.c_str(), O_RDONLY));
            ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
            ReplaceFileAtomically(file, "final", way);
        }
        EXPECT_EQ(ReadBytes(file), "final");
        // Old leftovers are gone, while the young file and the locked file remain next to the
        // target.
        EXPECT_EQ(FolderNames(dir.path()),
                  (std::vector<std::string>{".krn-held01", ".krt-young1", "out.xml"}));
        fs::remove(young);
        fs::remove(held);
    }
}

}  // namespace
}  // namespace karuneo
