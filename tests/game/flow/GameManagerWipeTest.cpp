// The settings' wipe buttons: every stored key gone, written through, and the game asked to
// close where the button says so.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameFixture.h"

using cirrus::test::GameFixture;
using cirrus::test::TempDir;
using engine::Application;
using engine::PlayerPrefs;

TEST(GameManagerWipe, ButtonsForgetEverythingAndOrQuit) {
    struct Case {
        const char* what;
        void (com::quivo::game::GameManager::*press)();
        bool wipes, quits;
    };
    const Case cases[] = {
        {"delete all keys", &com::quivo::game::GameManager::DeleteAllKeys, true, false},
        {"delete all keys and quit", &com::quivo::game::GameManager::DeleteAllKeysAndQuit, true, true},
        {"quit", &com::quivo::game::GameManager::Quit, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir store;
        PlayerPrefs::Open(store.path());
        {
            GameFixture g;
            PlayerPrefs::SetInt("LEVEL", 12);
            PlayerPrefs::SetInt("COINS", 900);
            PlayerPrefs::SetString("BALL", "BALL_BEACH");
            ASSERT_TRUE(PlayerPrefs::Save());
            ((*g.game).*c.press)();
            EXPECT_EQ(Application::quitRequested(), c.quits);
        }
        // What a fresh start of the game finds on disk.
        PlayerPrefs::Reset();
        PlayerPrefs::Open(store.path());
        EXPECT_EQ(PlayerPrefs::HasKey("LEVEL"), !c.wipes);
        EXPECT_EQ(PlayerPrefs::HasKey("COINS"), !c.wipes);
        EXPECT_EQ(PlayerPrefs::HasKey("BALL"), !c.wipes);
        PlayerPrefs::Reset();
        Application::Reset();
    }
}
