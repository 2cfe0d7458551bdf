// Rasterised pictures kept on disk: a later start reads them instead of rasterising, an entry
// is found only for the same picture, size and look, and a damaged or foreign entry is
// ignored and written afresh; the folder stays under its cap, the least recently used
// entries going first and nothing of anyone else's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/Log.h"
#include "render/PictureDiskCache.h"
#include "render/TextureCache.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The picture is held as text, with no file behind it. Name and fill are independent, so a test
// can make two pictures with the same name but different content.
Sprite Svg(const std::string& name, const std::string& fill) {
    SpriteAsset s;
    s.name = name;
    s.svgText = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><circle cx="50" cy="50" r="40" fill=")" +
                fill + R"("/></svg>)";
    s.size = {100, 100};
    return std::make_shared<const SpriteAsset>(s);
}

// A texture cache as a fresh start makes it, with its pictures kept in `folder` (no renderer:
// no textures are made, but what is rasterised and read is counted).
std::unique_ptr<TextureCache> Start(const fs::path& folder) {
    // With a null renderer Get returns null even on success, so the tests judge by the counters
    // for rasterising, hits and writes.
    auto cache = std::make_unique<TextureCache>(nullptr);
    cache->SetDiskCache(std::make_unique<PictureDiskCache>(folder.string()));
    cache->BeginFrame();
    return cache;
}

// The world must be declared before the path, since members are initialised in order and the path
// is built from the world's folder. The "cache" folder itself is not created here.
struct Folder {
    TestWorld world;  // for its temporary folder
    fs::path path = fs::path(world.dataDir()) / "cache";
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        // With an error code, a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(path, ec)) out.push_back(e.path());
        return out;
    }
};

}  // namespace

TEST(PictureDiskCache, ALaterStartReadsThePixelsAndNeverRasterises) {
    Folder f;
    Sprite a = Svg("a", "#ff0000"), b = Svg("b", "#00ff00"), c = Svg("c", "#0000ff");
    // Each want points at its sprite, so the sprites must outlive both caches. There is one want
    // for each look, as the finish is stored with the pixels.
    const std::vector<TextureCache::Want> wants{{&a, 64, 64, TextureCache::Look::Plain, 0},
                                                {&b, 64, 64, TextureCache::Look::Greyed, 0},
                                                {&c, 64, 64, TextureCache::Look::OutlineMask, 3}};
    {
        // The scope ends this cache before the folder is inspected, so the later one can share
        // nothing with it except the files.
        auto first = Start(f.path);
        first->Prepare(wants);
        EXPECT_EQ(first->rasterizations(), 3u);
        EXPECT_EQ(first->diskCache()->writes(), 3u);
    }
    ASSERT_EQ(f.Entries().size(), 3u);
    for (const auto& e : f.Entries()) EXPECT_EQ(e.extension(), ".pix") << "no temporary file left behind";

    auto later = Start(f.path);
    later->Prepare(wants);
    // Asks once more for a picture Prepare has already read. Hits stay at 3 below, so this one
    // comes from memory and not from the disk again.
    later->Get(a, 64, 64, TextureCache::Look::Plain);
    EXPECT_EQ(later->rasterizations(), 0u);
    EXPECT_EQ(later->rasterizer().parsedCount(), 0u) << "no SVG parsed";
    EXPECT_EQ(later->rasterizer().threadsStarted(), 0u);
    EXPECT_EQ(later->diskCache()->hits(), 3u);
    EXPECT_EQ(later->size(), 3u);

    // The pixels read are the pixels rasterised, finish included.
    PictureDiskCache disk(f.path.string());
    SvgRasterizer svg;
    PixelImage made = SvgRasterizer::OutlineMask(svg.Rasterize(*c, 64, 64), 3);
    // The id is made from the size asked for, 64, but Load is given the size of the stored image:
    // an outline of radius 3 adds 3 pixels on each side, so 64 + 2 * 3 = 70.
    auto read = disk.Load(disk.IdOf(*c, 64, 64, static_cast<int>(TextureCache::Look::OutlineMask), 3), 70, 70);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, made.rgba);
}

TEST(PictureDiskCache, AnEntryIsThePicturesOwnContentSizeAndLook) {
    Folder f;
    PictureDiskCache disk(f.path.string());
    Sprite red = Svg("disc", "#ff0000");
    const auto base = disk.IdOf(*red, 64, 64, 0, 0);
    ASSERT_TRUE(base.valid);
    // A second sprite object with equal content gets the same id, so the id cannot depend on the
    // object's address. A later start needs this to find its entries.
    EXPECT_EQ(disk.IdOf(*Svg("disc", "#ff0000"), 64, 64, 0, 0).a, base.a) << "the same picture made again";
    struct Case {
        const char* what;
        PictureDiskCache::Id id;
    };
    // A copy that differs only in its document size: the SVG text is the same, but it must not
    // share an entry.
    SpriteAsset bigger = *red;
    bigger.size = {200, 200};
    for (const Case& c : {Case{"other content, same name", disk.IdOf(*Svg("disc", "#ff0001"), 64, 64, 0, 0)},
                          Case{"other width", disk.IdOf(*red, 65, 64, 0, 0)},
                          Case{"other height", disk.IdOf(*red, 64, 65, 0, 0)},
                          Case{"other look", disk.IdOf(*red, 64, 64, 1, 0)},
                          Case{"other outline radius", disk.IdOf(*red, 64, 64, 2, 4)},
                          Case{"other document size", disk.IdOf(bigger, 64, 64, 0, 0)}}) {
        // Each half of the id is checked by itself, so both must change with every one of these
        // inputs.
        EXPECT_NE(c.id.a, base.a) << c.what;
        EXPECT_NE(c.id.b, base.b) << c.what;
    }
    SpriteAsset missing;
    missing.name = "gone";
    // This sprite has no SVG text, only a path to a file that does not exist, so there is no
    // content to make an id from.
    missing.path = (f.path / "nowhere.svg").string();
    EXPECT_FALSE(disk.IdOf(missing, 64, 64, 0, 0).valid) << "a source that cannot be read is not cached";
    EXPECT_FALSE(PictureDiskCache("").IdOf(*red, 64, 64, 0, 0).valid) << "no folder, no cache";
}

TEST(PictureDiskCache, ADamagedOrForeignEntryIsIgnoredAndWrittenAfresh) {
    Log::SetEcho(false);
    Sprite a = Svg("a", "#ff0000"), other = Svg("other", "#00ff00");
    struct Case {
        const char* what;
        std::function<void(const fs::path& entry, const fs::path& otherEntry)> damage;
    };
    // Each case defeats a different check. The other picture's entry is whole and undamaged, so
    // only comparing what it says it holds with what was asked for can reject it.
    const std::vector<Case> cases{
        {"cut short", [](const fs::path& e, const fs::path&) { fs::resize_file(e, fs::file_size(e) / 2); }},
        {"empty", [](const fs::path& e, const fs::path&) { fs::resize_file(e, 0); }},
        {"a pixel changed",
         [](const fs::path& e, const fs::path&) {
             // Opened for reading as well as writing, because opening for output alone would empty
             // the file.
             std::fstream io(e, std::ios::in | std::ios::out | std::ios::binary);
             // Seven bytes before the end, with the length unchanged, so only a check of the
             // content can notice. That corner lies outside the circle and is transparent, so the
             // new byte really differs from the old one.
             io.seekp(static_cast<std::streamoff>(fs::file_size(e) - 7));
             io.put('\x5a');
         }},
        {"another picture's entry under its name",
         [](const fs::path& e, const fs::path& o) { fs::copy_file(o, e, fs::copy_options::overwrite_existing); }},
        {"not ours at all", [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::binary) << "GIF89a, a cat"; }},
        {"longer than it should be", [](const fs::path& e, const fs::path&) { std::ofstream(e, std::ios::binary | std::ios::app) << "more"; }},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no damage carries over to the next.
        Folder f;
        Start(f.path)->Get(a, 48, 48, TextureCache::Look::Plain);
        auto maker = Start(f.path);
        maker->Get(other, 48, 48, TextureCache::Look::Plain);
        PictureDiskCache disk(f.path.string());
        const fs::path entry = disk.PathOf(disk.IdOf(*a, 48, 48, 0, 0));
        const fs::path otherEntry = disk.PathOf(disk.IdOf(*other, 48, 48, 0, 0));
        // Also proves that the id worked out here, with look 0, is the one the texture cache used
        // for Look::Plain; otherwise the damage would hit nothing.
        ASSERT_TRUE(fs::exists(entry));
        c.damage(entry, otherEntry);

        auto next = Start(f.path);
        EXPECT_TRUE(next->Get(a, 48, 48, TextureCache::Look::Plain) == nullptr) << "no renderer in this test";
        EXPECT_EQ(next->rasterizations(), 1u) << c.what << ": not used, made again";
        EXPECT_EQ(next->diskCache()->writes(), 1u) << c.what << ": written afresh";
        // A third start is needed because the second holds the picture in memory: only a new cache
        // shows that the file on disk was repaired.
        auto after = Start(f.path);
        after->Get(a, 48, 48, TextureCache::Look::Plain);
        EXPECT_EQ(after->rasterizations(), 0u) << c.what << ": the rewritten entry is good";
    }
}

TEST(PictureDiskCache, AFolderThatCannotBeWrittenOnlyCostsTheRasterising) {
    Log::SetEcho(false);
    Folder f;
    fs::create_directories(f.path.parent_path());
    // A plain file takes the folder's name, so the folder cannot be created and every store fails,
    // whatever rights the test runs with.
    std::ofstream(f.path) << "a file where the folder should be";
    auto cache = Start(f.path);
    Sprite a = Svg("a", "#ff0000"), b = Svg("b", "#00ff00");
    cache->Get(a, 32, 32, TextureCache::Look::Plain);
    cache->Get(b, 32, 32, TextureCache::Look::Plain);
    EXPECT_EQ(cache->rasterizations(), 2u);
    // Only stores that succeed are counted, and a failed one does not stop the next picture from
    // being made.
    EXPECT_EQ(cache->diskCache()->writes(), 0u);
}

namespace {

// Entries of one size (a 32 x 32 picture: 4,096 bytes of pixels and the header).
PixelImage Pixels(std::uint8_t v) {
    PixelImage img;
    img.width = img.height = 32;
    img.rgba.assign(32 * 32 * 4, v);
    return img;
}

}  // namespace

TEST(PictureDiskCache, TheFolderIsKeptUnderItsCapByDroppingTheLeastRecentlyUsed) {
    Log::SetEcho(false);
    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    std::map<std::string, Sprite> sprites;
    // Each letter is itself a hex digit, so "b" is filled with #bbbbbb, while "a" gets #111111.
    // Five colours mean five contents, and so five separate entries.
    for (const auto& n : names) sprites[n] = Svg(n, "#" + std::string(6, n[0] == 'a' ? '1' : n[0]));
    struct Setup {
        Folder f;
        // Id and Path use a cache object of their own, so asking for a path leaves the one under
        // test alone.
        PictureDiskCache::Id Id(const Sprite& s) { return PictureDiskCache(f.path.string()).IdOf(*s, 32, 32, 0, 0); }
        fs::path Path(const Sprite& s) { return PictureDiskCache(f.path.string()).PathOf(Id(s)); }
    };
    // The header's 40 bytes and the pixels' 4,096 make 4,136, so a cap of 2.5 entries is 10,340
    // bytes.
    const std::uint64_t entry = 40 + 32 * 32 * 4;
    struct Case {
        const char* what;
        double cap;  // in entries
        // Runs against the folder holding a, b and c (a the oldest), with a cache of that cap.
        std::function<void(Setup&, PictureDiskCache&, std::map<std::string, Sprite>&)> run;
        std::vector<std::string> kept;
    };
    // A total equal to the cap is allowed: four entries under a cap of 4 all stay. With 2.5,
    // storing "d" makes four, and both "a" and "b" must go before the rest fits.
    const std::vector<Case> cases{
        {"under the cap nothing goes", 4, [](Setup& s, PictureDiskCache& c, auto& sp) { c.Store(s.Id(sp["d"]), Pixels(4)); },
         {"a", "b", "c", "d"}},
        {"over it the oldest go first", 2.5,
         [](Setup& s, PictureDiskCache& c, auto& sp) { c.Store(s.Id(sp["d"]), Pixels(4)); }, {"c", "d"}},
        {"a hit makes an entry young", 3.5,
         [](Setup& s, PictureDiskCache& c, auto& sp) {
             // The hit makes "a" the youngest of the three, so when "d" brings the total to four
             // it is "b" that goes.
             ASSERT_TRUE(c.Load(s.Id(sp["a"]), 32, 32));
             c.Store(s.Id(sp["d"]), Pixels(4));
         },
         {"a", "c", "d"}},
        {"a hit in another process after this one looked makes it young too", 4.5,
         [](Setup& s, PictureDiskCache& c, auto& sp) {
             // Four entries fit under 4.5, so nothing goes yet. When "e" makes five, the times
             // seen here would pick "a"; the file's present time has to be looked at again to drop
             // "b" instead.
             c.Store(s.Id(sp["d"]), Pixels(4));  // this one lists the folder here
             PictureDiskCache other(s.f.path.string());
             ASSERT_TRUE(other.Load(s.Id(sp["a"]), 32, 32));
             c.Store(s.Id(sp["e"]), Pixels(5));
         },
         {"a", "c", "d", "e"}},
        {"a file that vanished is only its bytes gone", 4.5,
         [](Setup& s, PictureDiskCache& c, auto& sp) {
             c.Store(s.Id(sp["d"]), Pixels(4));
             // The cache still counts "a", so "e" seems to make five entries. Finding it gone must
             // take its bytes off the total, which leaves four under the cap of 4.5, and "b" must
             // not be dropped in its place.
             fs::remove(s.Path(sp["a"]));  // another process's trimming
             c.Store(s.Id(sp["e"]), Pixels(5));
         },
         {"b", "c", "d", "e"}},
        {"an entry written again is counted once", 3.5,
         [](Setup& s, PictureDiskCache& c, auto& sp) {
             // If each rewrite added to the total, these two would make it five entries, over the
             // cap of 3.5, and "a" would be dropped for no reason.
             c.Store(s.Id(sp["c"]), Pixels(3));
             c.Store(s.Id(sp["c"]), Pixels(3));
         },
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Setup s;
        {
            // This filler is gone before the cache under test is made, so that one has to learn of
            // the three entries from the folder.
            PictureDiskCache fill(s.f.path.string());
            for (const char* n : {"a", "b", "c"}) ASSERT_TRUE(fill.Store(s.Id(sprites[n]), Pixels(1)));
        }
        const auto now = fs::file_time_type::clock::now();
        // Ages of 30, 20 and 10 minutes for "a", "b" and "c". They are set by hand because files
        // written this quickly could get equal times, leaving their order open.
        for (int i = 0; i < 3; ++i) fs::last_write_time(s.Path(sprites[names[i]]), now - std::chrono::minutes(30 - 10 * i));
        // Things of others in the folder: never removed, never counted.
        std::ofstream(s.f.path / "notes.txt") << std::string(3 * entry, 'x');
        // These names come close to an entry's: the right stem with another extension, a temporary
        // suffix that is not a plain number, and a directory named exactly like an entry.
        std::ofstream(s.f.path / "0123456789abcdef.png") << "not an entry";
        std::ofstream(s.f.path / "0123456789abcdef.pix.tmp12x") << "not one of ours either";
        fs::create_directories(s.f.path / "0123456789abcdef.pix");
        // The text file is as large as three entries and now the oldest thing here, so trimming
        // that went by age or size alone would count it and remove it first.
        fs::last_write_time(s.f.path / "notes.txt", now - std::chrono::hours(48));

        PictureDiskCache cache(s.f.path.string(), static_cast<std::uint64_t>(c.cap * entry));
        c.run(s, cache, sprites);
        std::vector<std::string> kept;
        for (const auto& n : names) {
            // What was kept is judged by the files on disk, not by the cache's own count.
            if (fs::exists(s.Path(sprites[n]))) kept.push_back(n);
        }
        EXPECT_EQ(kept, c.kept) << c.what;
        for (const char* foreign : {"notes.txt", "0123456789abcdef.png", "0123456789abcdef.pix.tmp12x", "0123456789abcdef.pix"}) {
            EXPECT_TRUE(fs::exists(s.f.path / foreign)) << c.what << ": " << foreign << " is not ours";
        }
    }
}

TEST(PictureDiskCache, ATemporaryFileLeftByAWriterThatDiedIsClearedAway) {
    Folder f;
    PictureDiskCache cache(f.path.string());
    const auto id = cache.IdOf(*Svg("a", "#123456"), 32, 32, 0, 0);
    fs::create_directories(f.path);
    // Both have the form of a writer's temporary file, the entry's path with ".tmp" and a number,
    // so only their age can tell them apart.
    const fs::path old = cache.PathOf(id) + ".tmp4242", fresh = cache.PathOf(id) + ".tmp4343";
    std::ofstream(old) << "torn";
    std::ofstream(fresh) << "being written";
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // An ordinary store does the clearing. The file two hours old goes, while the new one stays,
    // since removing it could spoil a write still under way.
    ASSERT_TRUE(cache.Store(id, Pixels(1)));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh)) << "another process may be writing it";
}
