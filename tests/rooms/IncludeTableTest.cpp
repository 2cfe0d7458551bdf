// The rooms of src/ keep to the tables in docs/DESIGN.md. "Which room may include which": every
// include of a room ("room/..." or <room/...>) of every file under src/ names its own room or
// one its row allows, every room has a row, and the table itself has no circle. "Which folder
// may include which outside library": every <...> include that is not of the standard library
// matches a row's headers and stands in one of the folders (or files) that row names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(CATTERY_SOURCE_ASSETS).parent_path();
const std::string kHeading = "## Which room may include which";
const std::string kOutsideHeading = "## Which folder may include which outside library";

using Table = std::map<std::string, std::set<std::string>>;

// The names in backticks in one cell, as written.
std::vector<std::string> Quoted(const std::string& cell) {
    std::vector<std::string> out;
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
        std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        out.push_back(cell.substr(open + 1, close - open - 1));
        open = close;
    }
    return out;
}

// The rooms named in one cell: `board/`, `ads/`, ... (a dash for none).
std::set<std::string> RoomsIn(const std::string& cell) {
    std::set<std::string> out;
    for (const std::string& name : Quoted(cell)) {
        if (name.size() > 1 && name.back() == '/' && name.find('/') == name.size() - 1) out.insert(name.substr(0, name.size() - 1));
    }
    return out;
}

// The target of an `#include "..."` or `#include <...>` line ("" when the line is none).
struct Target {
    std::string name;
    bool angle = false;
};
Target IncludeOf(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
    const bool angle = line[i] == '<';
    std::size_t end = line.find(angle ? '>' : '"', i + 1);
    if (end == std::string::npos) return {};
    return {line.substr(i + 1, end - i - 1), angle};
}

// The cells of the rows of the first table under `heading`, its header and rule left out.
std::vector<std::vector<std::string>> RowsUnder(const std::string& text, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    bool inSection = false, inTable = false;
    int seen = 0;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = line == heading;
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("|", 0) != 0) {
            if (inTable) break;  // the first table only
            continue;
        }
        inTable = true;
        if (++seen <= 2) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The rows of the rooms' table: | `room/` | `a/`, `b/` | why |.
Table ReadTable(const std::string& text) {
    Table table;
    for (const auto& cells : RowsUnder(text, kHeading)) {
        if (cells.size() < 2) continue;
        std::set<std::string> name = RoomsIn(cells[0]);
        if (name.size() != 1) continue;
        table[*name.begin()] = RoomsIn(cells[1]);
    }
    return table;
}

// One row of the outside libraries' table: | library | `SDL*`, `png.h` | `platform/render/`, `app/x.cpp` | why |
// ("every room" in the third cell: anywhere).
struct OutsideRow {
    std::string library;
    std::vector<std::string> headers;  // `*` stands for any run of characters
    std::vector<std::string> places;   // a folder ends in '/', anything else is one file
    bool everywhere = false;
    int line = 0;  // its row, from 1
};
std::vector<OutsideRow> ReadOutsideTable(const std::string& text) {
    std::vector<OutsideRow> out;
    int n = 0;
    for (const auto& cells : RowsUnder(text, kOutsideHeading)) {
        ++n;
        if (cells.size() < 3) continue;
        OutsideRow row{cells[0], Quoted(cells[1]), Quoted(cells[2]), cells[2].find("every room") != std::string::npos, n};
        const std::size_t a = row.library.find_first_not_of(' '), b = row.library.find_last_not_of(' ');
        row.library = a == std::string::npos ? "" : row.library.substr(a, b - a + 1);
        out.push_back(std::move(row));
    }
    return out;
}

bool Matches(const std::string& pattern, const std::string& name) {
    const std::size_t star = pattern.find('*');
    if (star == std::string::npos) return pattern == name;
    if (name.compare(0, star, pattern, 0, star) != 0) return false;
    for (std::size_t at = star; at <= name.size(); ++at) {
        if (Matches(pattern.substr(star + 1), name.substr(at))) return true;
    }
    return false;
}

bool Within(const std::string& file, const std::string& place) {
    return place.back() == '/' ? file.rfind(place, 0) == 0 : file == place;
}

// The C library's own headers; the C++ library's have neither a dot nor a folder.
bool IsStandard(const std::string& header) {
    static const std::set<std::string> kC = {
        "assert.h", "complex.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h",
        "limits.h", "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdatomic.h",
        "stdbool.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "stdnoreturn.h", "string.h", "tgmath.h",
        "threads.h", "time.h", "uchar.h", "wchar.h", "wctype.h"};
    return header.find_first_of("./") == std::string::npos || kC.count(header);
}

// What is wrong with an outside include of `header` from `file` (relative to src/), or "".
std::string OutsideFault(const std::vector<OutsideRow>& rows, const std::string& file, const std::string& header) {
    if (IsStandard(header)) return "";
    for (const OutsideRow& row : rows) {
        if (std::none_of(row.headers.begin(), row.headers.end(), [&](const std::string& p) { return Matches(p, header); })) {
            continue;
        }
        if (row.everywhere) return "";
        if (std::any_of(row.places.begin(), row.places.end(), [&](const std::string& p) { return Within(file, p); })) return "";
        std::string where;
        for (const std::string& p : row.places) where += (where.empty() ? "" : ", ") + p;
        return row.library + " may be used only in " + where;
    }
    return "no row of the outside libraries' table names it";
}

std::string ReadFile(const fs::path& p) { return engine::Files::ReadAllText(p.string()).value_or(""); }

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;  // as written
    bool angle;
};

std::vector<Include> IncludesOfSource() {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
        std::ifstream f(entry.path());
        std::string line;
        for (int n = 1; std::getline(f, line); ++n) {
            Target target = IncludeOf(line);
            if (!target.name.empty()) {
                out.push_back({fs::relative(entry.path(), kSource / "src").generic_string(), n, target.name, target.angle});
            }
        }
    }
    return out;
}

std::string RoomOf(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

TEST(Rooms, EveryIncludeKeepsToTheTable) {
    Table table = ReadTable(ReadFile(kSource / "docs/DESIGN.md"));
    ASSERT_GE(table.size(), 5u) << "no table under \"" << kHeading << "\" in docs/DESIGN.md";

    std::set<std::string> rooms;
    for (const auto& entry : fs::directory_iterator(kSource / "src")) {
        if (entry.is_directory()) rooms.insert(entry.path().filename().string());
    }
    for (const std::string& room : rooms) EXPECT_TRUE(table.count(room)) << "src/" << room << "/ has no row in the table";
    for (const auto& [room, allowed] : table) {
        EXPECT_TRUE(rooms.count(room)) << "the table names a room src/ does not have: " << room;
        for (const std::string& a : allowed) EXPECT_TRUE(table.count(a)) << room << " may use " << a << ", which has no row";
    }

    std::vector<Include> includes = IncludesOfSource();
    ASSERT_GT(includes.size(), 500u);
    int checked = 0;
    for (const Include& inc : includes) {
        std::string from = RoomOf(inc.file);
        // An include with no folder, or of a folder that is no room, is the file's own business.
        if (inc.target.find('/') == std::string::npos || !rooms.count(RoomOf(inc.target))) continue;
        std::string to = RoomOf(inc.target);
        ++checked;
        if (to == from) continue;
        EXPECT_TRUE(table[from].count(to)) << "src/" << inc.file << ":" << inc.line << " includes " << inc.target
                                           << ": " << from << "/ may not use " << to << "/";
    }
    EXPECT_GT(checked, 500);
}

TEST(Rooms, OutsideLibrariesAreIncludedOnlyWhereTheirRowSays) {
    const std::vector<OutsideRow> rows = ReadOutsideTable(ReadFile(kSource / "docs/DESIGN.md"));
    ASSERT_GE(rows.size(), 5u) << "no table under \"" << kOutsideHeading << "\" in docs/DESIGN.md";
    for (const OutsideRow& row : rows) {
        EXPECT_FALSE(row.headers.empty()) << "row " << row.line << " (" << row.library << ") names no header";
        EXPECT_TRUE(row.everywhere || !row.places.empty()) << "row " << row.line << " (" << row.library << ") names no place";
        for (const std::string& p : row.places) {
            EXPECT_TRUE(fs::exists(kSource / "src" / p)) << row.library << " may be used in " << p << ", which src/ does not have";
        }
    }
    std::set<std::string> rooms;
    for (const auto& entry : fs::directory_iterator(kSource / "src")) {
        if (entry.is_directory()) rooms.insert(entry.path().filename().string());
    }
    int outside = 0;
    for (const Include& inc : IncludesOfSource()) {
        if (!inc.angle || rooms.count(RoomOf(inc.target))) continue;  // a room's header: the rooms' table's business
        outside += IsStandard(inc.target) ? 0 : 1;
        const std::string fault = OutsideFault(rows, inc.file, inc.target);
        EXPECT_TRUE(fault.empty()) << "src/" << inc.file << ":" << inc.line << " includes <" << inc.target << ">: " << fault;
    }
    EXPECT_GT(outside, 30) << "the outside includes were read";
}

// Each room is a library of its own, and links only rooms its row allows: CMake's link order
// then holds the layers as the includes do. The executables (app/) are no library, and the
// browser backend (web/) exists only in the browser build, which web/Web.cmake makes.
TEST(Rooms, EachRoomIsALibraryLinkingOnlyWhatItsRowAllows) {
    Table table = ReadTable(ReadFile(kSource / "docs/DESIGN.md"));
    ASSERT_FALSE(table.empty());
    const std::string cmake = ReadFile(kSource / "CMakeLists.txt");
    ASSERT_FALSE(cmake.empty());
    // cattery_room(name deps...) lines: the room's sources and what it links.
    std::map<std::string, std::vector<std::string>> links;
    std::istringstream in(cmake);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, 13, "cattery_room(") != 0) continue;
        std::istringstream words(line.substr(at + 13, line.find(')') - at - 13));
        std::string name, dep;
        words >> name;
        while (words >> dep) links[name].push_back(dep);
    }
    ASSERT_GE(links.size(), 5u) << "no cattery_room(...) lines were read in CMakeLists.txt";
    for (const auto& [room, allowed] : table) {
        if (room == "app") continue;
        if (room == "web") {
            EXPECT_TRUE(fs::exists(kSource / "src/web/Web.cmake"));
            continue;
        }
        EXPECT_TRUE(links.count(room) || cmake.find("add_library(cattery_" + room + " ") != std::string::npos)
            << "src/" << room << "/ has no library cattery_" << room << " in CMakeLists.txt";
    }
    for (const auto& [room, deps] : links) {
        EXPECT_TRUE(table.count(room)) << "cattery_room(" << room << ") builds a room the table does not have";
        for (const std::string& dep : deps) {
            const std::string to = dep.rfind("cattery_", 0) == 0 ? dep.substr(8) : dep;
            EXPECT_TRUE(table[room].count(to)) << "cattery_" << room << " links " << dep << ": " << room
                                              << "/ may not use " << to << "/";
        }
    }
}

// The table draws layers: no room reaches itself through the rooms it may use.
TEST(Rooms, TheTableHasNoCircle) {
    Table table = ReadTable(ReadFile(kSource / "docs/DESIGN.md"));
    ASSERT_FALSE(table.empty());
    for (const auto& [start, _] : table) {
        std::set<std::string> seen;
        std::vector<std::string> todo(table[start].begin(), table[start].end());
        while (!todo.empty()) {
            std::string r = todo.back();
            todo.pop_back();
            if (!seen.insert(r).second) continue;
            ASSERT_NE(r, start) << start << "/ reaches itself through the rooms it may use";
            for (const std::string& next : table[r]) todo.push_back(next);
        }
    }
}

// The readers themselves: a row that allows too little is caught, as a wrong include would be.
TEST(Rooms, TheTableReaderReadsRows) {
    Table t = ReadTable(kHeading + "\n\n| room | may include | why |\n|---|---|---|\n| `board/` | `platform/`, `common/` | x |\n"
                        "| `platform/` | - | y |\n\n## Next\n| `screens/` | `board/` | z |\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t["board"], (std::set<std::string>{"platform", "common"}));
    EXPECT_TRUE(t["platform"].empty());

    EXPECT_EQ(IncludeOf("#include <board/Cage.h>").name, "board/Cage.h");
    EXPECT_TRUE(IncludeOf("  #  include <SDL.h>  // the window").angle);
    EXPECT_FALSE(IncludeOf("#include \"board/Cage.h\"").angle);
    EXPECT_EQ(IncludeOf("// #include <SDL.h>").name, "");
}

TEST(Rooms, TheOutsideTableReaderHoldsEachHeaderToItsPlaces) {
    const std::vector<OutsideRow> rows = ReadOutsideTable(
        kOutsideHeading + "\n\nText.\n\n| library | headers | only in | why |\n|---|---|---|---|\n"
        "| SDL2 | `SDL*` | `platform/render/` | a |\n"
        "| Emscripten | `emscripten*` | `platform/web/`, `app/web/Entry.cpp` | b |\n"
        "| json | `nlohmann/*` | every room | c |\n\n| not | `png.h` | `app/` | read |\n");
    ASSERT_EQ(rows.size(), 3u);
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    for (const Case& c : {Case{"platform/render/SceneRenderer.cpp", "SDL.h", true},
                          Case{"platform/render/deep/Text.cpp", "SDL_ttf.h", true},
                          Case{"platform/Node.cpp", "SDL.h", false},
                          Case{"platform/renderer/X.cpp", "SDL.h", false},  // a folder only by its prefix
                          Case{"app/web/Entry.cpp", "emscripten/html5.h", true},
                          Case{"app/web/Other.cpp", "emscripten/html5.h", false},
                          Case{"board/Cage.h", "nlohmann/json.hpp", true},
                          Case{"board/Cage.h", "png.h", false},  // in no row: the second table is not read
                          Case{"board/Cage.h", "vector", true},
                          Case{"board/Cage.h", "stdint.h", true},
                          Case{"board/Cage.h", "sys/stat.h", false}}) {
        EXPECT_EQ(OutsideFault(rows, c.file, c.header).empty(), c.allowed) << c.file << " <" << c.header << ">";
    }
}
