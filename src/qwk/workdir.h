// The work directory the packet is unpacked into: members are found by
// name without regard to case, and nothing but plain regular files directly
// in it is ever trusted.
#pragma once

#include <string>
#include <vector>

// workdir.cpp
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
// links and devices unlinked, sub-directories removed depth-first, nothing
// followed. The regular files left get mode 0600. Returns their names.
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
// directories of this user, unchanged for STALE_PRIVATE_DIR_SECONDS, except
// the one at spare. Links and other entries are left alone; nothing is
// followed.
void removeStalePrivateDirs(const std::string& parent, const std::string& prefix, const std::string& spare = "");
// The directory part of a path ("." when there is none).
std::string parentDir(const std::string& path);

