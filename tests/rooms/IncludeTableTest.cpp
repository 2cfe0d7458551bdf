// The rooms of src/ keep to the table in docs/DESIGN.md ("Which room may include which"):
// every `#include "room/..."` of every file under src/ names its own room or one its row
// allows, every room has a row, and the table itself has no circle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(CATTERY_SOURCE_ASSETS).parent_path();
const std::string kHeading = "## Which room may include which";

using Table = std::map<std::string, std::set<std::string>>;

// The rooms named in one cell: `board/`, `ads/`, ... (a dash for none).
std::set<std::string> RoomsIn(const std::string& cell) {
    std::set<std::string> out;
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
        std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos) break;
        std::string name = cell.substr(open + 1, close - open - 1);
        if (name.size() > 1 && name.back() == '/' && name.find('/') == name.size() - 1) out.insert(name.substr(0, name.size() - 1));
        open = close;
    }
    return out;
}

// The quoted target of an `#include "..."` line, or "".
std::string QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    std::size_t end = line.find('"', i + 1);
    return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// The rows of the first table under the heading: | `room/` | `a/`, `b/` | why |.
Table ReadTable(const std::string& text) {
    Table table;
    std::istringstream in(text);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = line == kHeading;
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        if (cells.size() < 2) continue;
        std::set<std::string> name = RoomsIn(cells[0]);
        if (name.size() != 1) continue;  // the header and its rule
        table[*name.begin()] = RoomsIn(cells[1]);
    }
    return table;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Include {
    std::string file;  // relative to src/
    int line;
    std::string target;  // as written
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
            std::string target = QuotedInclude(line);
            if (!target.empty()) out.push_back({fs::relative(entry.path(), kSource / "src").generic_string(), n, target});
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
        EXPECT_TRUE(table[from].count(to)) << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target
                                           << "\": " << from << "/ may not use " << to << "/";
    }
    EXPECT_GT(checked, 500);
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

// The reader itself: a row that allows too little is caught, as a wrong include would be.
TEST(Rooms, TheTableReaderReadsRows) {
    Table t = ReadTable(kHeading + "\n\n| room | may include | why |\n|---|---|---|\n| `board/` | `platform/`, `common/` | x |\n"
                        "| `platform/` | - | y |\n\n## Next\n| `screens/` | `board/` | z |\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t["board"], (std::set<std::string>{"platform", "common"}));
    EXPECT_TRUE(t["platform"].empty());
}
