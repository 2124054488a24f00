/*
 * Decides whether a message goes out in UTF-8 and gives its To and Subject in the matching form.
 * goesOutAsUtf8 only returns the answer; composition.utf8 must be set before the two section
 * functions are called, since they go by it.
 */
#include "composer/utf8_reply.h"

#include <unistd.h>

#include "qwk/member_file.h"
#include "qwk/screens/session_access.h"
#include "services/cp437.h"

namespace brindlex {

namespace {

std::string inUtf8(const Composition& composition, const std::string& utf8, const std::string& cp437) {
    if (!composition.utf8) return cp437;
    // An empty UTF-8 field means that the code page 437 one is the source.
    return utf8.empty() ? cp437ToUtf8(cp437) : utf8;
}

}  // namespace

bool boardReadsUtf8Replies() {
    int descriptor = openMemberDescriptor(workPath("HEADERS.DAT"), "rb", nullptr);
    if (descriptor < 0) return false;
    close(descriptor);
    return true;
}

bool goesOutAsUtf8(const Composition& composition, const std::string& text) {
    bool needed = !composition.toUtf8.empty() || !composition.subjectUtf8.empty() || charactersCp437Lacks(text) > 0;
    return needed && boardReadsUtf8Replies();
}

std::string sectionTo(const Composition& composition) { return inUtf8(composition, composition.toUtf8, composition.to); }

std::string sectionSubject(const Composition& composition) {
    return inUtf8(composition, composition.subjectUtf8, composition.subject);
}

}  // namespace brindlex
