#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>

#include "qwk/archive_internal.h"
#include "qwk/archiver.h"
#include "qwk/member_file.h"
#include "qwk/reply_file.h"
#include "qwk/reply_members.h"
#include "services/exit_cleanup.h"
#include "services/files.h"

namespace brindlex {

namespace {

// How one archiver adds a file: the argv and the directory to run in.
struct AddRun {
    std::vector<std::string> argv;
    std::string cwd;
};

// Adds (or replaces) dir/name in archive. privateDir is where arj may
// leave its temporary file; jlha runs in dir and stores the bare name.
AddRun addRun(ArchiveKind kind, const std::string& archive, const std::string& dir, const std::string& name,
              const std::string& privateDir) {
    switch (kind) {
    // With -j zip stores the bare name although it is given a full path, and -MM turns a missing
    // input into an error instead of a warning. The -- keeps a name that starts with a dash from
    // being read as an option.
    case ARCHIVE_ZIP: return {{"zip", "-j", "-q", "-X", "-MM", archive, "--", dir + "/" + name}, ""};
    case ARCHIVE_ARJ: return {{"arj", "a", "-+", "-e", "-y", "-i", "-2d", "--", archive, dir + "/" + name}, privateDir};
    // The archive path has to be absolute here, because jlha resolves it from dir and not from the
    // reader's own directory.
    default: return {{"jlha", "a1q", archive, name}, dir};
    }
}

// The name must be spelled as the archive stores it, so callers pass entry.name from a listing. No
// directory is needed, since only the archive is touched.
std::vector<std::string> deleteArgv(ArchiveKind kind, const std::string& archive, const std::string& name) {
    switch (kind) {
    case ARCHIVE_ZIP: return {"zip", "-d", "-q", archive, name};
    case ARCHIVE_ARJ: return {"arj", "d", "-+", "-y", "-i", "--", archive, name};
    default: return {"jlha", "dq", archive, name};
    }
}

const char* packProgram(ArchiveKind kind) {
    return kind == ARCHIVE_ZIP ? "zip" : kind == ARCHIVE_ARJ ? "arj" : "jlha";
}

// jlha's exit status means nothing: verification decides for it, once its
// output tells of no full disk.
ArchiveResult checkPackRun(ArchiveKind kind, const ProgramRun& run) {
    return checkRun(run, packProgram(kind), kind == ARCHIVE_LHA ? !saysDiskFull(run) : run.exitStatus == 0);
}

ArchiveResult runAdd(ArchiveKind kind, const std::string& archive, const std::string& dir, const std::string& name,
                     const std::string& privateDir) {
    AddRun add = addRun(kind, archive, dir, name, privateDir);
    ProgramRun run = runProgram(add.argv, add.cwd);
    ArchiveResult result = checkPackRun(kind, run);
    if (!result.ok && result.code == ARCHIVE_FAILED && (run.exitStatus == 14 || run.exitStatus == 5))
        result = diskFullFailure(packProgram(kind));
    return result;
}

// The archive passes the archiver's test and holds exactly the expected
// members (names as stored, sizes as given).
ArchiveResult verifyArchive(ArchiveKind kind, const std::string& archive,
                            const std::map<std::string, uint64_t>& expected) {
    // The result of the test or listing is replaced by ARCHIVE_VERIFY_FAILED, so callers see one
    // code for every way the new archive can be wrong.
    ArchiveResult tested = testArchive(archive, kind);
    if (!tested.ok) return archiveFailure(ARCHIVE_VERIFY_FAILED, "the new archive is damaged");
    std::vector<ArchiveEntry> entries;
    ArchiveResult listed = listArchive(archive, kind, entries);
    if (!listed.ok) return archiveFailure(ARCHIVE_VERIFY_FAILED, "the new archive cannot be listed");
    std::map<std::string, uint64_t> found;
    for (const ArchiveEntry& entry : entries) found[entry.name] = entry.size;
    // The map folds members of the same name into one, so the count is compared too. If BOARD.MSG
    // were stored twice, found could equal an expected map of one name, but entries.size() would
    // be 2 against 1.
    if (found != expected || entries.size() != expected.size())
        return archiveFailure(ARCHIVE_VERIFY_FAILED, "the new archive does not hold what was added");
    return archiveSuccess();
}

// Renames the verified archive over target; the old target stays until the
// rename replaces it in one step.
ArchiveResult putInPlace(const std::string& built, const std::string& target) {
    // The data must reach the disk before the rename. Otherwise a crash could leave the target's
    // name on a file whose contents were never written.
    if (!syncFile(built)) return systemFailure("cannot write " + baseName(target));
    if (rename(built.c_str(), target.c_str()) != 0) return systemFailure("cannot replace " + baseName(target));
    // Syncing the directory makes the rename itself durable. Its result is not used, since the new
    // archive is already in place by then.
    syncFile(parentDir(target));
    return archiveSuccess();
}

ArchiveResult finish(const std::string& privateDir, ArchiveResult result) {
    removeTree(privateDir);
    setExitCleanupDir("");
    return result;
}

// A private directory an exit signal removes (see finish) while its step runs.
std::string makeGuardedDir(const std::string& parent, const std::string& prefix) {
    std::string dir = makePrivateDir(parent, prefix);
    setExitCleanupDir(dir);
    return dir;
}

// A file to add: the directory it lies in and its name there, which is
// the name it is stored under.
struct Member {
    std::string dir, name;
};

ArchiveResult buildInPrivateDir(ArchiveKind kind, const std::string& privateDir, const std::string& target,
                                const std::vector<Member>& members) {
    std::string built = privateDir + "/" + baseName(target);
    std::map<std::string, uint64_t> expected;
    for (const Member& member : members) {
        if (!fileSize(member.dir + "/" + member.name, expected[member.name]))
            return archiveFailure(ARCHIVE_NO_FILE, member.name + " is missing from the work directory");
        ArchiveResult added = runAdd(kind, built, member.dir, member.name, privateDir);
        if (!added.ok) return added;
    }
    ArchiveResult verified = verifyArchive(kind, built, expected);
    if (!verified.ok) return verified;
    return putInPlace(built, target);
}

// A member of the reply packet the work directory holds, with its name there.
struct PresentMember {
    const ReplyMember* member;
    std::string name;
};

// The members the work directory holds: one packed only beside the replies
// is left out without them.
std::vector<PresentMember> presentReplyMembers(const std::string& workDir, const std::string& bbsId) {
    uint64_t size = 0;
    const bool hasReplies = fileSize(workDir + "/" + replyMemberName(bbsId, REPLY_MESSAGES), size);
    std::vector<PresentMember> present;
    for (const ReplyMember& member : REPLY_MEMBERS) {
        const std::string name = replyMemberName(bbsId, member);
        if ((member.packedAlone || hasReplies) && fileSize(workDir + "/" + name, size))
            present.push_back({&member, name});
    }
    return present;
}

// A reply file larger than this is packed as it is, its long fields too.
constexpr size_t REPLY_FILE_READ_MOST = 256u * 1024 * 1024;

// The replies' long fields as boards must have them: a section with Utf8
// for every reply, in order, made anew from the reply file and the sections
// the work directory holds, so that the file of an older reply packet, or a
// damaged one, cannot make a board refuse the whole packet. Where the files
// cannot be read whole the file goes as it is; empty: no reply needs one.
ArchiveResult stageHeadings(const std::string& workDir, const std::string& bbsId, const std::string& name,
                            const std::string& stage, const std::string& stored, bool& any) {
    const std::string headingsPath = workDir + "/" + name;
    const std::string stagedPath = stage + "/" + stored;
    std::string replies, headings;
    any = true;
    if (!readOwnFile(workDir + "/" + replyMemberName(bbsId, REPLY_MESSAGES), REPLY_FILE_READ_MOST, replies) ||
        !readOwnFile(headingsPath, REPLY_FILE_READ_MOST, headings))
        return copyFile(headingsPath, stagedPath);
    std::string whole = replyHeadersDat(storedReplyHeadings(parseReplyFile(replies), headings));
    any = !whole.empty();
    if (!any) return archiveSuccess();
    if (whole.size() > INT32_MAX ||
        !replaceFileAtomically(stage.c_str(), stagedPath, reinterpret_cast<const uint8_t*>(whole.data()),
                               static_cast<int>(whole.size())))
        return systemFailure("cannot write " + stored);
    return archiveSuccess();
}

// A member stored under another name (HEADERS.DAT, the name boards read)
// goes in from a copy beside the build: the work directory has the
// packet's own file of that name.
ArchiveResult stageReplyMembers(const std::string& workDir, const std::string& bbsId, const std::string& privateDir,
                                const std::vector<PresentMember>& present, std::vector<Member>& members) {
    const std::string stage = privateDir + "/stage";
    bool staged = false;
    for (const auto& [member, name] : present) {
        const std::string stored = replyMemberStoredName(bbsId, *member);
        if (stored == name) {
            members.push_back({workDir, name});
            continue;
        }
        if (!staged && mkdir(stage.c_str(), 0700) != 0) return systemFailure("cannot write in the reply directory");
        staged = true;
        bool any = true;
        ArchiveResult copied = member->kind == REPLY_HEADINGS
                                   ? stageHeadings(workDir, bbsId, name, stage, stored, any)
                                   : copyFile(workDir + "/" + name, stage + "/" + stored);
        if (!copied.ok) return copied;
        if (any) members.push_back({stage, stored});
    }
    return archiveSuccess();
}

// The stored name of MESSAGES.DAT: the first plain match ignoring case, the
// others (which would shadow it) deleted.
ArchiveResult settleMessagesName(ArchiveKind kind, const std::string& archive, const std::vector<ArchiveEntry>& entries,
                                 std::string& storedName, std::map<std::string, uint64_t>& expected) {
    storedName.clear();
    for (const ArchiveEntry& entry : entries) {
        if (strcasecmp(entry.name.c_str(), "MESSAGES.DAT") != 0) {
            expected[entry.name] = entry.size;
            continue;
        }
        if (!isSimpleMemberName(entry.name))
            return archiveFailure(ARCHIVE_UNSAFE_NAME, "the packet's MESSAGES.DAT has an unusual name");
        if (storedName.empty()) {
            storedName = entry.name;
            continue;
        }
        // Run beside the copy, in the private directory, where whatever the
        // archiver leaves goes with it.
        ProgramRun run = runProgram(deleteArgv(kind, archive, entry.name), parentDir(archive));
        ArchiveResult deleted = checkPackRun(kind, run);
        if (!deleted.ok) return deleted;
    }
    if (storedName.empty()) storedName = "MESSAGES.DAT";
    return archiveSuccess();
}

}  // namespace

ArchiveResult buildReplyPacket(ArchiveKind kind, const std::string& givenReplyDir, const std::string& bbsId,
                               const std::string& givenWorkDir) {
    // arj and jlha run in other directories: every path must be absolute.
    std::string replyDir = absolutePath(givenReplyDir), workDir = absolutePath(givenWorkDir);
    if (kind == ARCHIVE_UNKNOWN) return archiveFailure(ARCHIVE_NOT_ARCHIVE, "no archiver is chosen");
    if (!isSimpleMemberName(bbsId)) return archiveFailure(ARCHIVE_UNSAFE_NAME, "the board identifier is not a file name");
    finishReplyRewrite(workDir + "/" + replyMemberName(bbsId, REPLY_MESSAGES),
                       workDir + "/" + replyMemberName(bbsId, REPLY_HEADINGS));
    const auto present = presentReplyMembers(workDir, bbsId);
    if (present.empty()) return archiveFailure(ARCHIVE_NO_FILE, "there are no replies to pack");
    removeStalePrivateDirs(replyDir, ".brx-reply-");
    std::string privateDir = makeGuardedDir(replyDir, ".brx-reply-");
    if (privateDir.empty()) return systemFailure("cannot write in the reply directory");
    std::vector<Member> members;
    ArchiveResult staged = stageReplyMembers(workDir, bbsId, privateDir, present, members);
    if (!staged.ok) return finish(privateDir, staged);
    std::string target = replyDir + "/" + replyPacketName(bbsId);
    return finish(privateDir, buildInPrivateDir(kind, privateDir, target, members));
}

ArchiveResult updatePacketMessages(const std::string& givenPacketPath, const std::string& givenMessagesPath) {
    std::string packetPath = absolutePath(givenPacketPath), newMessagesPath = absolutePath(givenMessagesPath);
    struct stat info;
    ArchiveKind kind = ARCHIVE_UNKNOWN;
    ArchiveResult identified = identifyArchive(packetPath, kind, info);
    if (!identified.ok) return identified;
    uint64_t newSize = 0;
    if (!fileSize(newMessagesPath, newSize)) return archiveFailure(ARCHIVE_NO_FILE, "MESSAGES.DAT is missing");
    removeStalePrivateDirs(parentDir(packetPath), ".brx-update-");
    std::string privateDir = makeGuardedDir(parentDir(packetPath), ".brx-update-");
    if (privateDir.empty()) return systemFailure("cannot write beside the packet");

    // zip and arj need a dot in the name; jlha leaves pkt.bak here.
    std::string copy = privateDir + "/pkt.tmp";
    ArchiveResult copied = copyFile(packetPath, copy);
    if (!copied.ok) return finish(privateDir, copied);
    std::vector<ArchiveEntry> entries;
    ArchiveResult listed = listArchive(copy, kind, entries);
    if (!listed.ok) return finish(privateDir, listed);
    std::string storedName;
    std::map<std::string, uint64_t> expected;
    ArchiveResult settled = settleMessagesName(kind, copy, entries, storedName, expected);
    if (!settled.ok) return finish(privateDir, settled);
    expected[storedName] = newSize;

    std::string stage = privateDir + "/stage";
    if (mkdir(stage.c_str(), 0700) != 0) return finish(privateDir, systemFailure("cannot write beside the packet"));
    ArchiveResult staged = copyFile(newMessagesPath, stage + "/" + storedName);
    if (!staged.ok) return finish(privateDir, staged);
    ArchiveResult replaced = runAdd(kind, copy, stage, storedName, privateDir);
    if (!replaced.ok) return finish(privateDir, replaced);
    ArchiveResult verified = verifyArchive(kind, copy, expected);
    if (!verified.ok) return finish(privateDir, verified);
    // The archivers write a new file: give it the packet's permissions.
    chmod(copy.c_str(), info.st_mode & 07777);
    return finish(privateDir, putInPlace(copy, packetPath));
}

}  // namespace brindlex
