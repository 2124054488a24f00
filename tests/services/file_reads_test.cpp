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

}  // namespace
