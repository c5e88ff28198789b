// The committed levels and ghost runs are exactly what levelgen writes: each file is laid
// again from the recipe its comment names and compared byte for byte, and a file touched by
// hand, one without its recipe or a ghost file without its race is caught.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "levelgen/ObjectPlacement.h"
#include "levelgen/ShippedLevels.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using com::quivo::game::CheckShippedLevels;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// A scratch copy of some shipped files, removed afterwards.
struct Scratch {
    fs::path root = fs::temp_directory_path() / ("cirrus-shipped-" + std::to_string(::getpid()));
    Scratch() {
        fs::remove_all(root);
        fs::create_directories(root / "Levels/Normal");
        fs::create_directories(root / "ghosts");
    }
    ~Scratch() { fs::remove_all(root); }
    fs::path Copy(const std::string& from, const std::string& to) {
        fs::copy_file(fs::path(CIRRUS_TEST_ASSETS) / from, root / to);
        return root / to;
    }
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ShippedLevels, EveryCommittedLevelAndGhostFileIsWhatLevelgenWrites) {
    const fs::path assets = CIRRUS_TEST_ASSETS;
    const auto problems = CheckShippedLevels((assets / "Levels").string(), (assets / "ghosts").string());
    EXPECT_TRUE(problems.empty()) << Joined(problems)
                                  << "regenerate with levelgen (docs/levels.md, docs/race.md), never by hand";
}

TEST(ShippedLevels, CatchesFilesTouchedByHandOrMadeElsewhere) {
    struct Case {
        const char* what;
        std::string (*edit)(std::string);
        const char* reported;
    };
    const Case cases[] = {
        {"untouched", [](std::string s) { return s; }, nullptr},
        {"a coin moved",
         [](std::string s) {
             const size_t at = s.find("\"Coin_");
             const size_t pos = s.find("\"position\":[", at) + 12;
             return s.insert(pos, "1");
         },
         "differs from what levelgen writes"},
        {"no recipe",
         [](std::string s) {
             const size_t at = s.find(" \"comment\"");
             return s.erase(at, s.find('\n', at) - at + 1);
         },
         "names no levelgen recipe"},
        {"another seed",
         [](std::string s) {
             const size_t at = s.find("seed=") + 5;
             return s.insert(at, "9");
         },
         "differs from what levelgen writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const fs::path file = scratch.Copy("Levels/Normal/Level_3.json", "Levels/Normal/Level_3.json");
        const std::string edited = c.edit(Read(file));
        std::ofstream(file, std::ios::binary) << edited;
        const auto problems =
            CheckShippedLevels((scratch.root / "Levels").string(), (scratch.root / "ghosts").string());
        if (!c.reported) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << Joined(problems);
        EXPECT_NE(problems[0].find("Level_3.json"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
    }

    // A ghost file with no race level beside it.
    Scratch scratch;
    scratch.Copy("ghosts/Race_2.ghost", "ghosts/Race_2.ghost");
    const auto problems =
        CheckShippedLevels((scratch.root / "Levels").string(), (scratch.root / "ghosts").string());
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_NE(problems[0].find("Race_2.ghost: belongs to no race level"), std::string::npos) << problems[0];
}

// The table of world objects in the level notes is the one levelgen prints for the shipped
// levels, every kind is met on at least three of them and level 1 stays gentle.
TEST(ShippedLevels, EveryKindIsMetOnThreeLevelsAndTheNotesSayWhere) {
    const fs::path levels = fs::path(CIRRUS_TEST_ASSETS) / "Levels";
    const std::string table = com::quivo::game::KindsTable(levels.string());
    const std::string notes = Read(fs::path(CIRRUS_TEST_ASSETS).parent_path() / "docs/levels.md");
    EXPECT_NE(notes.find(table), std::string::npos)
        << "docs/levels.md: replace the object tables with `levelgen --kinds-table --out assets/Levels`:\n"
        << table;
    EXPECT_NE(table.find("| 1 | Crates |  |\n"), std::string::npos) << "level 1: the crates, nothing else";
    for (const auto& kind : com::quivo::game::ObjectPlacement::Kinds()) {
        const std::string row =
            std::string("| `") + kind.name + "` | " + std::to_string(kind.firstLevel) + " | ";
        const size_t at = table.find(row);
        ASSERT_NE(at, std::string::npos) << kind.name;
        EXPECT_GE(std::atoi(table.c_str() + at + row.size()), 3) << kind.name << " is met on too few levels";
    }
}
