#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "fixture/fixture.h"
#include "services/files.h"

using namespace brindlex;

namespace {

// Past one read's buffer, the bound holds to the byte; a shorter file is
// read to its end from where the descriptor stands.
TEST(ReadUpTo, StopsAtTheBoundOrTheEnd) {
    std::string dir = fixture::makeTempDir("brx-reads");
    std::string path = dir + "/big";
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) text += std::to_string(i) + ",";
    fixture::writeFile(path, text);
    struct Case {
        off_t from;
        size_t most;
        std::string expected;
    } cases[] = {
        {0, 100001, text.substr(0, 100001)},
        {0, text.size() + 5, text},
        {70000, 1 << 20, text.substr(70000)},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        int descriptor = open(path.c_str(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(lseek(descriptor, c.from, SEEK_SET), c.from);
        EXPECT_EQ(readUpTo(descriptor, c.most), c.expected) << c.from << " " << c.most;
        close(descriptor);
    }
    EXPECT_EQ(readUpTo(-1, 10), "");
    fixture::removeAll(dir);
}

// A read at an offset stops at the end of the file; a write at one puts
// its bytes there; both leave the descriptor where it stood.
TEST(ReadAt, ReadsAndWritesAtTheOffset) {
    std::string dir = fixture::makeTempDir("brx-reads");
    std::string path = dir + "/blocks";
    fixture::writeFile(path, "0123456789");
    int descriptor = open(path.c_str(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    ASSERT_TRUE(writeAt(descriptor, 2, "ab", 2));
    EXPECT_EQ(fixture::readFile(path), "01ab456789");
    ASSERT_TRUE(writeAt(descriptor, 2, "23", 2));
    struct Case {
        uint64_t offset;
        size_t size;
        std::string expected;
    } cases[] = {{3, 4, "3456"}, {7, 10, "789"}, {10, 1, ""}, {40, 4, ""}};
    for (const Case& c : cases) {
        std::string bytes(c.size, '-');
        bytes.resize(readAt(descriptor, c.offset, bytes.data(), c.size));
        EXPECT_EQ(bytes, c.expected) << c.offset;
    }
    EXPECT_EQ(lseek(descriptor, 0, SEEK_CUR), 0);
    close(descriptor);
    char byte;
    EXPECT_EQ(readAt(-1, 0, &byte, 1), 0u);
    EXPECT_FALSE(writeAt(-1, 0, "x", 1));
    fixture::removeAll(dir);
}

}  // namespace
