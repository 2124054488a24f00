#include "qwk/reply_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brindlex {

namespace {

// rename without replacing what is there; where the file system cannot
// promise that, a name that exists is skipped before the plain rename.
int renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

}  // namespace

ReplyAside keepReplyPacketAside(const std::string& replyPacket) {
    // "X.REP" becomes "X.RE0": the last letter gives way to the number.
    const std::string stem = replyPacket.substr(0, replyPacket.size() - 1);
    for (int number = 0; number < REPLY_ASIDE_NAMES; ++number) {
        std::string candidate = stem + std::to_string(number);
        if (renameWithoutReplacing(replyPacket, candidate) == 0) return {true, candidate, ""};
        if (errno != EEXIST) return {false, "", std::strerror(errno)};
    }
    return {false, "", "the names up to " + stem + std::to_string(REPLY_ASIDE_NAMES - 1) + " are all taken"};
}

std::string replyAsideText(const ReplyAside& aside) {
    if (aside.kept) return "The old reply packet is kept as\n\r" + aside.keptAs;
    return "The old reply packet could not be kept aside:\n\r" + aside.problem;
}

}  // namespace brindlex
