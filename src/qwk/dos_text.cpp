/*
 * Turns DOS text, with its carriage returns and end-of-file character, into plain lines or
 * newline-only text, and puts the carriage returns back for output. Reading a file takes it whole
 * in binary mode first, so the splitter sees every byte as stored.
 */
#include <fstream>
#include <iterator>

#include "qwk/control_file.h"

namespace brindlex {

std::vector<std::string> splitDosTextLines(const std::string& text, int maxChars) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false;
    for (char c : text) {
        if (c == DOS_END_OF_FILE) break;
        if (c == '\r') continue;
        // Set for the newline too, but cleared once the line is stored: "a\n" gives one line,
        // "a\n\nb" gives "a", "" and "b".
        inLine = true;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            inLine = false;
            continue;
        }
        // Characters past the limit are dropped up to the next newline, not carried into another
        // line.
        if (int(line.size()) < maxChars) line += c;
    }
    if (inLine) lines.push_back(line);
    return lines;
}

std::string textOfDosFile(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        if (c == DOS_END_OF_FILE) break;
        if (c != '\r') text += c;
    }
    return text;
}

std::string dosText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // A carriage return already in the text is kept, so the input should have bare newlines.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool readDosTextLines(const std::string& path, int maxChars, std::vector<std::string>& lines) {
    std::string text;
    // On failure lines keeps what it held.
    if (!readWholeFile(path, text)) return false;
    lines = splitDosTextLines(text, maxChars);
    return true;
}

std::string trimTrailingSpace(const std::string& text) {
    size_t end = text.size();
    while (end > 0) {
        char c = text[end - 1];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
        --end;
    }
    return text.substr(0, end);
}

}  // namespace brindlex
