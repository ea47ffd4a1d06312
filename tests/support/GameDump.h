#pragma once
// The driver's dump of a game window (tools/CliDump.cpp), for tests that
// compare a game before and after something, with the keys that are no
// part of what they compare left out.
#include <initializer_list>
#include <string>

#include "game/QuorvelUnit.h"
#include "tools/CliDump.h"

namespace quorvel::test {

// Removes `"key": value` (and the comma after it) from a dump; a value is an
// object or list with everything inside it, or one word. Captions hold no
// braces, so counting them finds the value's end.
inline void dropKey(std::string& dump, const char* key) {
    const std::string name = std::string("\"") + key + "\": ";
    const std::size_t at = dump.find(name);
    if (at == std::string::npos) return;
    std::size_t end = at + name.size();
    int depth = 0;
    do {
        const char c = dump[end];
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        ++end;
    } while (end < dump.size() && (depth > 0 || (dump[end] != ',' && dump[end] != '}')));
    if (dump.compare(end, 2, ", ") == 0) end += 2;
    dump.erase(at, end - at);
}

// As the driver dumps it after the repaint the last input asked for.
inline std::string gameDump(TJForm& f, std::initializer_list<const char*> without) {
    f.deliverPendingPaint();
    std::string out;
    dumpCore(out, f.board, f.deals, f.search);
    dumpWindow(out, f);
    for (const char* key : without) dropKey(out, key);
    return out;
}

// Where two dumps part, for a failure one can read.
inline std::string difference(const std::string& got, const std::string& wanted) {
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    if (at == got.size() && at == wanted.size()) return "";
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "got ..." + got.substr(from, 200) + "\nwanted ..." + wanted.substr(from, 200);
}

}  // namespace quorvel::test
