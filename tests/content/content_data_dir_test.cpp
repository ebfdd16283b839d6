// FindDataDir: the override, then data/ beside the executable or one folder up, then the source tree.
#include "content/data/content_db.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class DataDirSearch : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = testing_support::MakeTempDir("crashfire-datadir");
        fs::create_directories(m_root / "bin");
    }
    void TearDown() override { fs::remove_all(m_root); }
    // An empty JSON object is enough, because the search goes by the presence of trucks.json.
    void MakeData(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "trucks.json") << "{}";
    }
    // Only the bin folder is created, not this file: the search works from the path alone.
    fs::path Exe() const { return m_root / "bin" / "crashfire"; }
    fs::path m_root;
    const fs::path m_source = "/src/crashfire";
};

// The override folder is not created here, yet it is returned as given.
TEST_F(DataDirSearch, OverrideWinsEvenOverDataBesideTheExecutable) {
    MakeData(m_root / "bin" / "data");
    EXPECT_EQ(content::FindDataDir("/elsewhere/data", Exe(), m_source), fs::path("/elsewhere/data"));
}

// Locations are added from the weakest to the strongest, so each new folder has to beat the one
// found before. An empty override counts as none, like a null one.
TEST_F(DataDirSearch, BesideTheExecutableThenOneUpThenTheSourceTree) {
    EXPECT_EQ(content::FindDataDir(nullptr, Exe(), m_source), m_source / "data");
    MakeData(m_root / "data");
    // Paths compare by their text, so bin/../data would differ from data without normalising.
    EXPECT_EQ(content::FindDataDir("", Exe(), m_source), (m_root / "data").lexically_normal());
    MakeData(m_root / "bin" / "data");
    EXPECT_EQ(content::FindDataDir(nullptr, Exe(), m_source), (m_root / "bin" / "data").lexically_normal());
}

TEST_F(DataDirSearch, AFolderWithoutTrucksIsNotTakenForData) {
    fs::create_directories(m_root / "bin" / "data");  // e.g. a build tree's own data folder for something else
    EXPECT_EQ(content::FindDataDir(nullptr, Exe(), m_source), m_source / "data");
}

TEST(DataDir, TheRealSearchFindsTheShippedData) {
    const fs::path dir = content::FindDataDir();
    EXPECT_TRUE(fs::is_regular_file(dir / "trucks.json")) << dir;
}

}  // namespace
