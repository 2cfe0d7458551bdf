// The release notes agree everywhere: CHANGELOG.md's releases, newest first and the newest
// being the project's version, are the package changelog's entries and the metainfo's
// <release> elements (the same items, under the same sections, the right dates), and the
// executables' --version. The notes are made by packaging/Changelog.cmake; a fixture of
// awkward items (semicolons, brackets, markup, continued lines) goes through it too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(CATTERY_SOURCE_ASSETS).parent_path();

// An unreadable file gives an empty text, which parses to no releases and so fails the checks on
// emptiness or on the count.
std::string ReadFile(const fs::path& p) { return engine::Files::ReadAllText(p.string()).value_or(""); }

// The defaulted comparison looks at section and text together, so comparing two vectors of items
// also checks their order and number.
struct Item {
    std::string section, text;
    bool operator==(const Item&) const = default;
};
struct Release {
    std::string version, date;
    std::vector<Item> items;
};

// CHANGELOG.md read on its own here, not by the code under test.
std::vector<Release> ParseMarkdown(const std::string& text) {
    std::vector<Release> out;
    std::string section;
    std::istringstream in(text);
    const std::regex heading(R"(^## \[(\d+\.\d+\.\d+)\] - (\d{4}-\d{2}-\d{2})\s*$)");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, heading)) {
            out.push_back({m[1], m[2], {}});
        } else if (out.empty()) {
            // Skips the introduction, and also guards the branches below, which use out.back() and
            // need a release to be there.
            continue;
        } else if (line.starts_with("### ")) {
            section = line.substr(4);
        } else if (line.starts_with("- ")) {
            // An item takes the section that is current when it starts, so a "### " line must come
            // before its items.
            out.back().items.push_back({section, line.substr(2)});
        } else if (!line.empty() && line[0] == ' ' && !out.back().items.empty()) {
            // An indented line belongs to the item above it: its indent is dropped and one space
            // joins it, so "are kept" and "  on a continued line" become "are kept on a continued
            // line".
            out.back().items.back().text += " " + line.substr(line.find_first_not_of(' '));
        }
    }
    return out;
}

// What the notes show of an item: no code marks, links as their words.
std::string Plain(std::string s) {
    // The link pattern wants "(" directly after "]", so "[link](address)" becomes "link" while
    // "[1.2.3] with brackets" stays as it is.
    s = std::regex_replace(s, std::regex("`"), "");
    return std::regex_replace(s, std::regex(R"(\[([^\]]*)\]\([^)]*\))"), "$1");
}

std::string XmlText(std::string s) {
    // The ampersand comes last. Decoded first, "&amp;lt;" would turn into "&lt;" and then wrongly
    // into "<"; in this order it ends as "&lt;".
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
    }
    return s;
}

// The Debian changelog's entries: version, items ("Section: text", lines joined), trailer date.
struct DebianEntry {
    std::string version, distribution, trailer;
    std::vector<std::string> items;
};
// Undoes the wrapping, so that items can be compared whole. The text must open with a head line,
// and a continuation must follow an item, because both are added to the last entry read.
std::vector<DebianEntry> ParseDebian(const std::string& text) {
    std::vector<DebianEntry> out;
    std::istringstream in(text);
    const std::regex head(R"(^cattery \(([^)]+)\) (\w+); urgency=medium$)");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        // The trailer's length is the maintainer's; the notes themselves fit 80 columns.
        if (!line.starts_with(" -- ")) {
            // The size is in bytes, so a character outside ASCII counts as more than one column. A
            // line too long is reported and parsing goes on.
            EXPECT_LE(line.size(), 80u) << line;
        }
        if (std::regex_match(line, m, head)) {
            out.push_back({m[1], m[2], "", {}});
        } else if (line.starts_with("  * ")) {
            // All three prefixes, the item's, the continuation's and the trailer's, are four
            // characters long, hence the same substr(4) in each branch.
            out.back().items.push_back(line.substr(4));
        } else if (line.starts_with("    ")) {
            out.back().items.back() += " " + line.substr(4);
        } else if (line.starts_with(" -- ")) {
            out.back().trailer = line.substr(4);
        }
    }
    return out;
}

// "Mon, 04 Jan 2027" for "2027-01-04".
std::string Rfc2822Day(const std::string& date) {
    using namespace std::chrono;
    // Cuts by fixed position, so the date must have the form YYYY-MM-DD, which the heading pattern
    // in ParseMarkdown ensures.
    const year_month_day ymd{year{std::stoi(date.substr(0, 4))}, month{unsigned(std::stoi(date.substr(5, 2)))},
                             day{unsigned(std::stoi(date.substr(8, 2)))}};
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // c_encoding() counts from Sunday as 0, like the table, while months count from 1, hence the
    // minus one. 2028-02-29 gives "Tue, 29 Feb 2028"; the day is copied as text and so keeps its
    // leading zero.
    return std::string(days[weekday{sys_days{ymd}}.c_encoding()]) + ", " + date.substr(8, 2) + " " +
           months[unsigned(ymd.month()) - 1] + " " + date.substr(0, 4);
}

// Every release of `md` against the Debian changelog and the metainfo made from it.
void ExpectNotesAgree(const std::vector<Release>& md, const std::string& debian, const std::string& metainfo) {
    const auto entries = ParseDebian(debian);
    // The loop below uses one index for all three lists, so the counts must match first. A failed
    // ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(entries.size(), md.size());
    std::vector<std::smatch> releases;
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote. [\s\S] also crosses line ends, and the lazy repeat stops at the first
    // </release> instead of running into later releases.
    const std::regex release(R"rx(<release version="([^"]+)" date="([^"]+)">([\s\S]*?)</release>)rx");
    // The stored matches point into metainfo, which must therefore outlive them; as the caller's
    // string, it does.
    for (std::sregex_iterator it(metainfo.begin(), metainfo.end(), release), end; it != end; ++it) releases.push_back(*it);
    ASSERT_EQ(releases.size(), md.size());
    for (std::size_t i = 0; i < md.size(); ++i) {
        const Release& r = md[i];
        SCOPED_TRACE(r.version);
        // The package changelog: the version (with the release it was built on), one
        // entry an item, the release's day.
        EXPECT_TRUE(std::regex_match(entries[i].version, std::regex(std::regex_replace(r.version, std::regex(R"(\.)"), R"(\.)") +
                                                                    R"((\+deb\d+)?)")))
            << entries[i].version;
        std::vector<std::string> want;
        for (const Item& it : r.items) want.push_back(it.section + ": " + Plain(it.text));
        EXPECT_EQ(entries[i].items, want);
        // Two spaces part the maintainer from the date in a Debian trailer. Only the part from
        // there on is compared, with the time at midnight UTC.
        EXPECT_NE(entries[i].trailer.find("  " + Rfc2822Day(r.date) + " 00:00:00 +0000"), std::string::npos)
            << entries[i].trailer;
        // The metainfo: version, date, sections in order and the items under them.
        EXPECT_EQ(releases[i][1].str(), r.version);
        EXPECT_EQ(releases[i][2].str(), r.date);
        // Kept in a variable because the iterator below points into it for the whole loop.
        const std::string body = releases[i][3].str();
        std::vector<Item> got;
        std::string section;
        // One pattern for both kinds of element keeps them in document order, so each <li> falls
        // under the last <p> before it. Exactly one of the two groups matches each time.
        const std::regex part(R"(<p>([^<]*):</p>|<li>([^<]*)</li>)");
        for (std::sregex_iterator it(body.begin(), body.end(), part), end; it != end; ++it) {
            if ((*it)[1].matched) {
                section = XmlText((*it)[1]);
            } else {
                got.push_back({section, XmlText((*it)[2])});
            }
        }
        std::vector<Item> plain;
        for (const Item& it : r.items) plain.push_back({it.section, Plain(it.text)});
        EXPECT_EQ(got, plain);
    }
}

fs::path MetainfoOf(const fs::path& dir) {
    // Takes the first match in an unspecified order, so the folder should hold a single metainfo
    // file. Without one the path is empty.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().string().ends_with(".metainfo.xml")) return e.path();
    }
    return {};
}

}  // namespace

TEST(ReleaseNotes, TheChangelogThePackagesNotesTheMetainfoAndVersionAgree) {
    const auto md = ParseMarkdown(ReadFile(kSource / "CHANGELOG.md"));
    ASSERT_FALSE(md.empty());
    EXPECT_EQ(md.front().version, CATTERY_VERSION) << "the newest release is the project's version";
    for (std::size_t i = 0; i < md.size(); ++i) {
        EXPECT_FALSE(md[i].items.empty()) << md[i].version << " lists what changed";
        if (i + 1 < md.size()) {
            // Compares the parts as numbers, because as text "1.9.10" would sort before "1.9.9".
            auto numbers = [](const std::string& v) {
                int a = 0, b = 0, c = 0;
                std::sscanf(v.c_str(), "%d.%d.%d", &a, &b, &c);
                return std::tuple{a, b, c};
            };
            EXPECT_GT(numbers(md[i].version), numbers(md[i + 1].version)) << "newest first";
            // Dates written year first sort correctly as text. Equal dates pass, so two releases
            // may share a day.
            EXPECT_GE(md[i].date, md[i + 1].date);
        }
    }
    const fs::path package = fs::path(CATTERY_BINARY_DIR) / "package";
    ASSERT_TRUE(fs::exists(package / "changelog")) << "the build makes the package's notes";
    ExpectNotesAgree(md, ReadFile(package / "changelog"), ReadFile(MetainfoOf(package)));
    EXPECT_EQ(RunProgram("cattery", "--version").out, std::string("cattery ") + CATTERY_VERSION + "\n");
    EXPECT_EQ(RunProgram("cattery-levels", "--version").out, std::string("cattery-levels ") + CATTERY_VERSION + "\n");
}

TEST(ReleaseNotes, AwkwardItemsComeThroughWhole) {
    const fs::path dir = fs::temp_directory_path() / ("cattery-notes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The dates try a leap day and the last day of a year, the first item has to wrap, and
    // "[1.2.3]" inside an item must not be taken for a release heading.
    const std::string changelog = R"(# Changelog

Text before the first release is no release.

## [2.0.0] - 2028-02-29

### Fixed

- A semicolon; two; and `code marks` and a [link](https://example.invalid/x) <b>&</b> are kept
  on a continued line, long enough to wrap in the package changelog at its eighty columns wide
- Short

### Added

- Another section [1.2.3] with brackets

## [1.9.10] - 2027-12-31

### Changed

- Last of its year
)";
    // Each stream is a temporary that closes its file at the end of its statement, so both files
    // are complete before cmake reads them. The quotes around ${xml} matter: unquoted, CMake would
    // split the text at its semicolons and lose them.
    std::ofstream(dir / "CHANGELOG.md") << changelog;
    std::ofstream(dir / "run.cmake") << "include(" << (kSource / "packaging/Changelog.cmake").string() << ")\n"
                                     << "cattery_read_changelog(" << (dir / "CHANGELOG.md").string() << ")\n"
                                     << "cattery_debian_changelog(" << (dir / "changelog").string()
                                     << " \"+deb13\" trixie \"A B <a@b.example>\")\n"
                                     << "cattery_metainfo_releases(xml)\n"
                                     << "file(WRITE " << (dir / "releases.xml").string() << " \"${xml}\")\n";
    const std::string cmd = "cmake -P " + (dir / "run.cmake").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto md = ParseMarkdown(changelog);
    ASSERT_EQ(md.size(), 2u);
    // Checks this file's own parser on the fixture before its result serves as the measure: the
    // continued line must not count as a fourth item.
    ASSERT_EQ(md[0].items.size(), 3u);
    const std::string debian = ReadFile(dir / "changelog"), xml = ReadFile(dir / "releases.xml");
    ExpectNotesAgree(md, debian, xml);
    // ExpectNotesAgree accepts a version without the suffix and does not look at the distribution,
    // so the full head line is checked here.
    EXPECT_NE(debian.find("cattery (2.0.0+deb13) trixie; urgency=medium"), std::string::npos) << debian;
    // The comparison above decodes the entities first, so only the raw text can show that markup
    // was escaped on the way in.
    EXPECT_NE(xml.find("&lt;b&gt;&amp;&lt;/b&gt;"), std::string::npos) << xml;
    fs::remove_all(dir);
}
