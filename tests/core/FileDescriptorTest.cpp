/*
 * Checks who closes a raw descriptor when a FileDescriptor is destroyed, released, moved, closed
 * by hand or given a new one. Each step works on a real pipe end from NewDescriptor, and IsOpen
 * then asks the system about the bare number, so the answer does not rest on what the owner
 * reports.
 */
#include "core/FileDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using netglass::FileDescriptor;

// F_GETFD just reads the descriptor's flags, so asking changes nothing; it fails when the number
// names no open descriptor.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A descriptor of the test's own: the read end of a new pipe, whose write end is closed at once.
int NewDescriptor()
{
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    ::close(ends[1]);
    return ends[0];
}

TEST(FileDescriptor, EachWayOutClosesTheDescriptorOnceOrHandsItOver)
{
    struct Case {
        const char* name;
        // Does something to the owner of fd; `open` is whether fd is still open afterwards.
        std::function<void(int fd)> act;
        bool open;
    };
    const Case cases[] = {
        {"the owner goes", [](int fd) { const FileDescriptor owner(fd); }, false},
        {"released before the owner goes",
         [](int fd) {
             FileDescriptor owner(fd);
             EXPECT_EQ(owner.Release(), fd);
             EXPECT_EQ(owner.Get(), -1);
         },
         true},
        {"moved into an owner that goes",
         [](int fd) {
             FileDescriptor first(fd);
             const FileDescriptor second(std::move(first));
             EXPECT_EQ(second.Get(), fd);
         },
         false},
        {"closed by hand, then the owner goes",
         [](int fd) {
             FileDescriptor owner(fd);
             EXPECT_TRUE(owner.Close());
             EXPECT_EQ(owner.Get(), -1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = NewDescriptor();
        ASSERT_GE(fd, 0);
        c.act(fd);
        // Ask before anything else opens a descriptor: the system hands out the lowest free
        // number, so a closed fd could be in use again and look open.
        EXPECT_EQ(IsOpen(fd), c.open);
        if (c.open)
            ::close(fd);
    }
}

TEST(FileDescriptor, AnOwnerGivenANewDescriptorClosesTheOneItKept)
{
    const int first = NewDescriptor();
    const int second = NewDescriptor();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    {
        FileDescriptor owner(first);
        owner = FileDescriptor(second);
        // Checked inside the block, since the assignment itself has to close first, not the end of
        // owner.
        EXPECT_FALSE(IsOpen(first));
        EXPECT_EQ(owner.Get(), second);
    }
    EXPECT_FALSE(IsOpen(second));
}

TEST(FileDescriptor, ClosingWhatIsNotKeptFails)
{
    FileDescriptor none;
    EXPECT_EQ(none.Get(), -1);
    // Cleared so that the EBADF below can only come from this Close.
    errno = 0;
    EXPECT_FALSE(none.Close());
    EXPECT_EQ(errno, EBADF);
}

}  // namespace
