// Files and directories as every part of the program uses them: the
// current directory (read, never changed) and DOS-style name patterns,
// copies and atomic replacements, and the private work directories where
// packets are unpacked (members found by name without regard to case,
// nothing but plain regular files directly in them ever trusted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brindlex {

// paths.cpp
// The current directory, empty when it cannot be read.
std::string currentDir();
// True when any entry matches: the name part may hold '*' and '?' and is
// matched without regard to case ("*.*" also matches names without a dot).
// Directories count as well.
bool fileExists(const char* nameOrPattern);
// The DOS-style pattern match behind fileExists, case-insensitive.
bool matchesPattern(const char* pattern, const char* name);
// True when path (followed through links) is a directory.
bool isDirectory(const std::string& path);
// True when path (followed through links) is a regular file.
bool isRegularFile(const std::string& path);
// Flushes a file to the disk before it is renamed into place.
bool syncFile(const std::string& path);
// The size of a regular file that is not a link; false for anything else.
bool fileSize(const std::string& path, uint64_t& size);
std::string baseName(const std::string& path);
// The path made absolute against the current directory (not resolved).
std::string absolutePath(const std::string& path);

// file_reads.cpp
// The bytes from the descriptor's position to the end of the file, at most
// most of them; fewer when a read fails.
std::string readUpTo(int descriptor, size_t most);
// Up to size bytes at offset, going on after an interrupted or short read;
// how many were read, fewer at the end of the file or when a read fails.
size_t readAt(int descriptor, uint64_t offset, void* into, size_t size);

// file_writes.cpp
// Writes the whole buffer, going on after an interrupted or short write.
bool writeBuffer(int fd, const char* bytes, size_t size);
// Writes the whole buffer at offset, the same way.
bool writeAt(int fd, uint64_t offset, const void* bytes, size_t size);
// Copies everything from the in descriptor's position to out, by the
// kernel where it can; false (errno set) when a read or write failed.
bool copyContents(int in, int out);
// Writes the bytes under a temporary name beside the target, then renames
// it over the target, so the old file stays whole until the new one is. The
// new file keeps the old one's mode; directory is synced afterwards.
bool replaceFileAtomically(const char* directory, const std::string& target, const uint8_t* bytes, int size);

// workdir.cpp
// The names of the entries of dir, "." and ".." left out; empty when it
// cannot be listed.
std::vector<std::string> entryNames(const std::string& dir);
// The actual name of the entry of dir whose name equals name ignoring case;
// empty when there is none. An exact match is preferred.
std::string findMember(const std::string& dir, const std::string& name);
// The full path of that member when it is a regular file (not a link);
// empty otherwise.
std::string memberPath(const std::string& dir, const std::string& name);
// True when path names a regular file itself, not a link to one.
bool isRegularEntry(const std::string& path);
// The name with its ASCII letters in lower case: the key under which names
// that differ only in case meet.
std::string lowerCase(std::string text);
// A name that can only mean a file directly in a directory: not empty, not
// "." or "..", no '/', '\' or control character.
bool isPlainFileName(const std::string& name);
// A name made of letters, digits, '.', '_' and '-' only (safe to hand to an
// archiver as a member name, never a wildcard or a switch).
bool isSimpleMemberName(const std::string& name);
// Removes every entry of dir that is not a regular file with a plain name:
// links and devices unlinked, sub-directories (but a lost+found, which a
// mount point holds) removed depth-first, nothing followed. The regular
// files left get mode 0600. Returns their names.
std::vector<std::string> keepOnlyPlainFiles(const std::string& dir);
// Removes the directory and everything in it without following links.
// True when it is gone (or was never there).
bool removeTree(const std::string& path);
// A new private directory (mode 0700) inside parent, named from prefix.
// Empty when it cannot be made.
std::string makePrivateDir(const std::string& parent, const std::string& prefix);
// A private directory that no live run can still be using: every run in
// one has a time limit of a minute, and the directory is removed after it.
constexpr int STALE_PRIVATE_DIR_SECONDS = 10 * 60;
// Removes what a run that ended abnormally left in parent: directories
// named prefix and six characters (as makePrivateDir makes them), real
// directories of this user, unchanged for STALE_PRIVATE_DIR_SECONDS. Links
// and other entries are left alone; nothing is followed.
void removeStalePrivateDirs(const std::string& parent, const std::string& prefix);
// The directory part of a path ("." when there is none).
std::string parentDir(const std::string& path);

}  // namespace brindlex
