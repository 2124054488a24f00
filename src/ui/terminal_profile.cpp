// What terminfo and the locale tell of the terminal. Kept apart because
// <term.h> defines every capability name as a macro.
#include "services/cp437.h"
#include "ui/terminal_backend.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Last: these define the capability names (columns, lines, tone ...) as macros.
#include <curses.h>
#include <term.h>

namespace brindlex {

namespace {

// A terminfo string with its padding worked out, or "" when the terminal
// has none.
std::string capability(const char* name) {
    static std::string collected;
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    collected.clear();
    tputs(value, 1, [](int character) { return collected += static_cast<char>(character), character; });
    return collected;
}

bool termNamesMouse() {
    const char* name = getenv("TERM");
    if (name == nullptr) return false;
    for (const char* family : {"xterm", "tmux", "screen", "rxvt"})
        if (std::strstr(name, family) != nullptr) return true;
    return false;
}

// The profile from the terminfo entry setupterm has loaded.
OutputProfile profileOfEntry(bool utf8) {
    int colors = tigetnum("colors");
    OutputProfile profile = standardProfile(colors > 0 ? colors : 0, utf8);
    profile.mouse = !capability("kmous").empty() || termNamesMouse();
    profile.enterFullScreen = capability("smcup");
    profile.leaveFullScreen = capability("rmcup");
    // Entries without the line wrap switch (tmux, screen, ansi) keep the
    // standard one: with wrap on, a terminal that moves on at once after the
    // last column scrolls when the bottom-right cell is drawn.
    std::string wrapOff = capability("rmam");
    std::string wrapOn = capability("smam");
    if (!wrapOff.empty() && !wrapOn.empty()) {
        profile.wrapOff = wrapOff;
        profile.wrapOn = wrapOn;
    }
    std::string hide = capability("civis");
    std::string show = capability("cnorm");
    if (!hide.empty() && !show.empty()) {
        profile.hideCursor = hide;
        profile.showCursor = show;
    }
    return profile;
}

}  // namespace

OutputProfile loadOutputProfile() {
    bool utf8 = localeIsUtf8();
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        OutputProfile profile = standardProfile(8, utf8);
        profile.mouse = termNamesMouse();
        return profile;
    }
    OutputProfile profile = profileOfEntry(utf8);
    // Everything needed is copied out; each load would otherwise keep its
    // own copy of the entry.
    del_curterm(cur_term);
    return profile;
}

}  // namespace brindlex
