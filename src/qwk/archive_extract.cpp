#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "config/work_owner.h"
#include "qwk/archive_internal.h"
#include "qwk/archiver.h"
#include "qwk/packet_files.h"
#include "services/files.h"

namespace brindlex {

namespace {

const char* const MESSAGES_NAME = "MESSAGES.DAT";

enum class Selection { All, AllExcept, Only };

// The argument vector that unpacks the selected members flat into out.
std::vector<std::string> extractArgv(ArchiveKind kind, const std::string& archive, const std::string& out,
                                     Selection selection, const std::vector<std::string>& names) {
    std::vector<std::string> argv;
    if (kind == ARCHIVE_ZIP) {
        argv = {"unzip", "-o", "-j", "-qq", "-d", out, "--", archive};
        if (selection == Selection::AllExcept) argv.push_back("-x");
        if (selection != Selection::All) argv.insert(argv.end(), names.begin(), names.end());
        return argv;
    }
    if (kind == ARCHIVE_ARJ) {
        argv = {"7z", "e", "-y", "-bd", "-bso0", "-bsp0", "-tarj", "-o" + out};
        if (selection == Selection::AllExcept)
            for (const std::string& name : names) argv.push_back("-x!" + name);
        argv.push_back("--");
        argv.push_back(archive);
        if (selection == Selection::Only) argv.insert(argv.end(), names.begin(), names.end());
        return argv;
    }
    // lhasa matches the names it shows, which are lower case for all-caps
    // DOS names, so each name goes in both spellings. It cannot leave names
    // out: "all except" is given as the list of the others.
    argv = {"lhasa", "-xqfiw=" + out, archive};
    if (selection == Selection::All) return argv;
    for (const std::string& name : names) {
        argv.push_back(name);
        if (lowerCase(name) != name) argv.push_back(lowerCase(name));
    }
    return argv;
}

bool runSucceeded(ArchiveKind kind, int exitStatus) {
    // unzip's 1 is a warning (a stripped path); what was extracted is
    // checked file by file afterwards.
    return exitStatus == 0 || (kind == ARCHIVE_ZIP && exitStatus == 1);
}

const char* extractProgram(ArchiveKind kind) {
    return kind == ARCHIVE_ZIP ? "unzip" : kind == ARCHIVE_ARJ ? "7z" : "lhasa";
}

// A file unpacked under a name that no plain member has came from a member
// with a path and counts as missing.
StoredNames allowedNames(const std::vector<ArchiveEntry>& entries) {
    StoredNames allowed;
    for (const ArchiveEntry& entry : entries)
        if (isPlainFileName(entry.name)) allowed.emplace(lowerCase(entry.name), entry.name);
    return allowed;
}

// Keeps the plain regular files of staging that stand for plain members and
// moves them into workDir under their stored names (lhasa lower-cases
// all-caps names on the way out).
ArchiveResult moveStagedFiles(const std::string& staging, const std::string& workDir, const StoredNames& allowed) {
    for (const std::string& name : keepOnlyPlainFiles(staging)) {
        std::string from = staging + "/" + name;
        auto stored = allowed.find(lowerCase(name));
        // The work directory's mark is the program's, never a packet's.
        if (stored == allowed.end() || lowerCase(name) == lowerCase(WORK_MARK_NAME)) {
            unlink(from.c_str());
            continue;
        }
        ArchiveResult moved = moveFile(from, workDir + "/" + stored->second);
        if (!moved.ok) return moved;
    }
    return archiveSuccess();
}

// A staging directory next to the work directory, so the files move by
// rename. Those a crashed run left there (with copies of packet members)
// go first; the background run's own is younger than a stale one, as it
// ends within the archivers' time limit.
std::string makeStagingDir(const std::string& workDir) {
    std::string parent = parentDir(workDir);
    removeStalePrivateDirs(parent, ".brx-unpack-");
    removeStalePrivateDirs(parent, ".brx-reply-");
    return makePrivateDir(parent, ".brx-unpack-");
}

struct Plan {
    ArchiveKind kind = ARCHIVE_UNKNOWN;
    std::vector<ArchiveEntry> entries;
    std::vector<std::string> messageNames;  // stored names equal to MESSAGES.DAT ignoring case
    std::vector<std::string> otherNames;
    bool canSplit = false;                  // every name needed can be passed to the archiver
};

ArchiveResult makePlan(const std::string& archive, Plan& plan) {
    struct stat info;
    ArchiveResult identified = identifyArchive(archive, plan.kind, info);
    if (!identified.ok) return identified;
    ArchiveResult listed = listArchive(archive, plan.kind, plan.entries);
    if (!listed.ok) return listed;
    bool messagesSimple = true, othersSimple = true;
    for (const ArchiveEntry& entry : plan.entries) {
        bool isMessages = strcasecmp(entry.name.c_str(), MESSAGES_NAME) == 0;
        (isMessages ? plan.messageNames : plan.otherNames).push_back(entry.name);
        bool& simple = isMessages ? messagesSimple : othersSimple;
        simple = simple && isSimpleMemberName(entry.name);
    }
    // lhasa gets the other members by name, unzip and 7z get MESSAGES.DAT
    // left out by name; names that could act as wildcards rule that out.
    plan.canSplit = !plan.messageNames.empty() && messagesSimple && (plan.kind != ARCHIVE_LHA || othersSimple);
    return archiveSuccess();
}

// The bytes unpacked so far: the staging directory holds only the file
// being written.
uint64_t stagedBytes(const std::string& dir) {
    uint64_t bytes = 0;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return 0;
    while (const dirent* entry = readdir(listing)) {
        struct stat info;
        if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            bytes += static_cast<uint64_t>(info.st_size);
    }
    closedir(listing);
    return bytes;
}

// The unpacked bytes of the members a run takes.
uint64_t selectedBytes(const Plan& plan, Selection selection, const std::vector<std::string>& names) {
    uint64_t bytes = 0;
    for (const ArchiveEntry& entry : plan.entries) {
        const bool named = std::find(names.begin(), names.end(), entry.name) != names.end();
        if (selection == Selection::All || (selection == Selection::Only) == named) bytes += entry.size;
    }
    return bytes;
}

// An extraction started into a fresh staging directory of its own.
struct Extraction {
    std::string staging;
    CapturedRun run;
    ArchiveResult unstarted{true, ARCHIVE_OK, ""};  // why it could not start
};

Extraction startExtraction(const Plan& plan, const std::string& archive, const std::string& workDir,
                           Selection selection, const std::vector<std::string>& names) {
    Extraction extraction;
    extraction.staging = makeStagingDir(workDir);
    if (extraction.staging.empty())
        extraction.unstarted = systemFailure("cannot make a directory beside the work directory");
    else
        extraction.run = startCapturedRun(extractArgv(plan.kind, archive, extraction.staging, selection, names));
    return extraction;
}

// Waits for the extraction and moves what it unpacked into workDir.
ArchiveResult finishExtraction(Extraction& extraction, const Plan& plan, const std::string& workDir,
                               Selection selection, const std::vector<std::string>& names) {
    if (!extraction.unstarted.ok) return extraction.unstarted;
    const std::string& staging = extraction.staging;
    ProgramRun run = finishCapturedRun(extraction.run);
    ArchiveResult result = checkRun(run, extractProgram(plan.kind), runSucceeded(plan.kind, run.exitStatus));
    // lhasa says nothing when the disk is full: the room left tells.
    const uint64_t wanted = selectedBytes(plan, selection, names), staged = stagedBytes(staging);
    if (result.code == ARCHIVE_FAILED && wanted > staged && lacksRoom(staging, wanted - staged))
        result = diskFullFailure(extractProgram(plan.kind));
    if (result.ok) result = moveStagedFiles(staging, workDir, allowedNames(plan.entries));
    removeTree(staging);
    return result;
}

// One extraction run to its end.
ArchiveResult extractInto(const Plan& plan, const std::string& archive, const std::string& workDir,
                          Selection selection, const std::vector<std::string>& names) {
    Extraction extraction = startExtraction(plan, archive, workDir, selection, names);
    return finishExtraction(extraction, plan, workDir, selection, names);
}

void startMessagesRun(MessagesUnpack& run, const Plan& plan, const std::string& archive, const std::string& workDir) {
    run.workDir = workDir;
    run.kind = plan.kind;
    run.allowed = allowedNames(plan.entries);
    run.size = 0;
    for (const ArchiveEntry& entry : plan.entries)
        if (entry.name == plan.messageNames[0]) run.size = entry.size;
    run.stagingDir = makeStagingDir(workDir);
    if (run.stagingDir.empty()) {
        run.result = systemFailure("cannot make a directory beside the work directory");
        return;
    }
    run.program = startProgram(extractArgv(plan.kind, archive, run.stagingDir, Selection::Only, {plan.messageNames[0]}));
    if (run.program.pid < 0) {
        run.result = archiveFailure(ARCHIVE_NO_PROGRAM, std::string("the archiver ") + extractProgram(plan.kind) +
                                                            " is not installed");
        removeTree(run.stagingDir);
        return;
    }
    run.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ARCHIVER_TIMEOUT_SECONDS);
    run.result = archiveFailure(ARCHIVE_FAILED, "MESSAGES.DAT is still being unpacked");
}

// The background run ended with exitStatus (-1: killed or unknown): move
// its file into place.
void finishMessagesRun(MessagesUnpack& run, int exitStatus, bool timedOut) {
    if (timedOut) {
        run.result = archiveFailure(ARCHIVE_TIMED_OUT, "unpacking MESSAGES.DAT did not finish in time");
    } else if (!runSucceeded(run.kind, exitStatus)) {
        const bool full = lacksRoom(run.stagingDir, run.size - std::min(run.size, stagedBytes(run.stagingDir)));
        run.result = archiveFailure(ARCHIVE_FAILED, full ? "unpacking MESSAGES.DAT failed: the disk is full"
                                                         : "unpacking MESSAGES.DAT failed");
    } else {
        run.result = moveStagedFiles(run.stagingDir, run.workDir, run.allowed);
        if (run.result.ok && memberPath(run.workDir, MESSAGES_NAME).empty())
            run.result = archiveFailure(ARCHIVE_MISSING_MEMBER, "the packet holds no MESSAGES.DAT");
    }
    removeTree(run.stagingDir);
    // The member names were wanted only for the move; an open packet of
    // many conferences need not keep them.
    run.allowed = StoredNames{};
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// One look at the background run; with block it sleeps in the kernel
// until the run ends or its time is up.
void checkMessagesRun(MessagesUnpack& run, bool block) {
    while (run.program.pid > 0) {
        int exitStatus = -1;
        if (reapIfEnded(run.program, exitStatus)) {
            finishMessagesRun(run, exitStatus, false);
            return;
        }
        int left = millisecondsLeft(run.deadline);
        if (left == 0) {
            killProgram(run.program);
            finishMessagesRun(run, -1, true);
            return;
        }
        if (!block) return;
        pollfd end{endDescriptor(run.program), POLLIN, 0};
        poll(&end, 1, left);
    }
}

}  // namespace

ArchiveResult extractArchive(const std::string& archivePath, const std::string& workDir) {
    Plan plan;
    ArchiveResult planned = makePlan(archivePath, plan);
    if (!planned.ok) return planned;
    return extractInto(plan, archivePath, workDir, Selection::All, {});
}

ArchiveResult unpackPacket(PacketFiles& files, const std::string& packetPath, const std::string& workDir) {
    abandonMessages(files);
    MessagesUnpack& run = files.unpack;
    run.result = archiveSuccess();
    Plan plan;
    ArchiveResult planned = makePlan(packetPath, plan);
    if (!planned.ok) return planned;
    if (!plan.canSplit) {
        ArchiveResult whole = extractInto(plan, packetPath, workDir, Selection::All, {});
        if (whole.ok && memberPath(workDir, MESSAGES_NAME).empty())
            run.result = archiveFailure(ARCHIVE_MISSING_MEMBER, "the packet holds no MESSAGES.DAT");
        return whole;
    }
    // MESSAGES.DAT unpacks alongside the small members, so the whole packet
    // is in place about as soon as a bare unpack would be; the small ones
    // start first, as the status waits for them alone.
    const bool others = !plan.otherNames.empty();
    const Selection selection = plan.kind == ARCHIVE_LHA ? Selection::Only : Selection::AllExcept;
    const std::vector<std::string>& names = plan.kind == ARCHIVE_LHA ? plan.otherNames : plan.messageNames;
    Extraction small;
    if (others) small = startExtraction(plan, packetPath, workDir, selection, names);
    startMessagesRun(run, plan, packetPath, workDir);
    ArchiveResult first = others ? finishExtraction(small, plan, workDir, selection, names) : archiveSuccess();
    if (!first.ok) abandonMessages(files);
    return first;
}

bool messagesPending(PacketFiles& files) {
    checkMessagesRun(files.unpack, false);
    return files.unpack.program.pid > 0;
}

int messagesDescriptor(const PacketFiles& files) { return endDescriptor(files.unpack.program); }

UnpackProgress messagesProgress(const PacketFiles& files) {
    const MessagesUnpack& run = files.unpack;
    if (run.program.pid < 0) return {run.size, run.size};
    return {std::min(stagedBytes(run.stagingDir), run.size), run.size};
}

ArchiveResult waitForMessages(PacketFiles& files) {
    checkMessagesRun(files.unpack, true);
    return files.unpack.result;
}

void abandonMessages(PacketFiles& files) {
    MessagesUnpack& run = files.unpack;
    if (run.program.pid > 0) {
        killProgram(run.program);
        removeTree(run.stagingDir);
    }
    run.result = archiveSuccess();
}

}  // namespace brindlex
