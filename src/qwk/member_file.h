// Opening the members of the open packet in the work directory: names are
// matched without regard to case, and nothing is opened through a link.
// Writes to them are checked to the last byte and the close.
#pragma once

#include <cstdio>
#include <string>

// fopen modes "rb", "r+b", "wb", "ab"; nullptr when it cannot be opened or
// the entry is not a regular file.
FILE* openMember(const char* name, const char* mode);
// A file this program makes itself, by its exact name, never through a link.
FILE* openOwnFile(const char* name, const char* mode);
// MESSAGES.DAT, after any unpacking still running has finished.
FILE* openMessagesFile(const char* mode);
long fileLength(FILE* file);

// Writes every byte and flushes; false on any failure.
bool writeBytes(FILE* file, const std::string& bytes);
bool writeBytes(FILE* file, const void* bytes, size_t size);
// Closes the file, false when the close reported a failed write.
bool closeChecked(FILE* file);
// Rewrites a file this program made through recode, by a temporary file
// renamed over it; false (the file unchanged) when it cannot be read or
// the new one cannot be written.
bool recodeOwnFile(const char* name, std::string (*recode)(const std::string&));
