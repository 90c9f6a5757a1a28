/*
 * Checks that an owning file descriptor closes its number once, whether it is moved, closed by
 * hand or replaced, and that closing it leaves errno alone.
 */
#include "core/storage/file_descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>

using namespace korimo;

namespace {

// Asks the kernel and not the wrapper; valid only while nothing has opened a new file under the
// same number.
bool isOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesOnceWhereverItsOwnerGoes)
{
    int raw = -1;
    {
        CFileDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.isOpen());
        raw = fd.get();
        CFileDescriptor moved = std::move(fd);
        EXPECT_FALSE(fd.isOpen());
        EXPECT_EQ(moved.get(), raw);
        EXPECT_TRUE(isOpenDescriptor(raw));
    }
    EXPECT_FALSE(isOpenDescriptor(raw));

    CFileDescriptor closed(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    raw = closed.get();
    EXPECT_EQ(closed.close(), 0);
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(isOpenDescriptor(raw));
    EXPECT_EQ(closed.close(), 0) << "a second close does nothing";
}

TEST(FileDescriptor, DiscardingKeepsTheErrorNumberOfTheFailure)
{
    CFileDescriptor fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.isOpen());
    errno = ENOSPC;
    // Assigning an empty owner closes the old descriptor, which must not overwrite the error.
    fd = CFileDescriptor();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(fd.isOpen());
}

} // namespace
