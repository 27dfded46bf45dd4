// tesselcraft-replay --speak and --describe, run as processes: the words as a reader at the
// other end of a pipe gets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scratch_folder.h"

namespace {

class SpokenReplay : public InScratchFolder {
  protected:
    SpokenReplay() : InScratchFolder("spoken-replay") {}

    // Runs the tool in the scratch folder on the keys; its standard output.
    std::string Run(const std::string& arguments, const std::string& keys) {
        Write("keys.txt", keys);
        const std::string command = "cd '" + dir.string() +
                                    "' && '" REPLAY_BINARY "' --keys keys.txt " + arguments +
                                    " > out.txt 2> err.txt";
        status = std::system(command.c_str());
        EXPECT_EQ(Read("err.txt"), "");
        return Read("out.txt");
    }

    int status = -1;
};

const std::string Opening = "20x20 Tesselcraft\n"
                            "Palette mode\n"
                            "Tool: Draw\n"
                            "Cursor 0, 0: colour 0, red 0, green 0, blue 0\n"
                            "Palette cursor 0, 0: colour 0, red 0, green 0, blue 0\n"
                            "Current colour 0, red 0, green 0, blue 0\n";

} // namespace

TEST_F(SpokenReplay, EachKeyIsFollowedByWhatItShowed) {
    EXPECT_EQ(Run("--speak", "e<Right>m<Space>sno/such<Enter> xy"),
              Opening + "Edit mode\n"
                        "Cursor 1, 0: colour 0, red 0, green 0, blue 0\n"
                        "Current colour 1, red 0, green 0, blue 42\n"
                        "Cursor 1, 0: colour 1, red 0, green 0, blue 42\n"
                        "Picture Name:\nn\no\n/\ns\nu\nc\nh\n"
                        "Path not found\n"
                        "Message closed\n"
                        "Quit - Are you sure? [y/n]\n"
                        "ended\n");
    EXPECT_EQ(status, 0);
}

// The last words come when the key that ends the editor showed something.
TEST_F(SpokenReplay, ABreakAtThePromptIsTheLastLine) {
    EXPECT_EQ(Run("--speak", "esab<C-c>"),
              Opening + "Edit mode\nPicture Name:\na\nb\nPicture Name: ab*Break*\nended\n");
}

TEST_F(SpokenReplay, DescribeGivesTheWholeStateAfterTheRun) {
    EXPECT_EQ(Run("--describe", "eab+<Right>"), "Edit mode\n"
                                                "Line tool: Box on, Fill off\n"
                                                "Cursor 1, 0: colour 0, red 0, green 0, blue 0\n"
                                                "Palette cursor 0, 0: colour 0, red 0, green 0, "
                                                "blue 0\n"
                                                "Current colour 0, red 0, green 0, blue 0\n"
                                                "Repeat off\n"
                                                "Symmetry off\n"
                                                "Cycling off\n"
                                                "idle\n");
}

// A reader that stops reading ends the words; the run goes on and writes its screen.
TEST_F(SpokenReplay, AReaderThatGoesAwayDoesNotEndTheRun) {
    std::string keys = "e";
    for (int i = 0; i < 20000; ++i)
        keys += "<Right>";
    Write("keys.txt", keys);
    const std::string command = "cd '" + dir.string() +
                                "' && ('" REPLAY_BINARY
                                "' --keys keys.txt --speak --raw screen.raw; echo $? > status) "
                                "| head -c 1 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Read("status"), "0\n");
    EXPECT_EQ(Read("screen.raw").size(), 64000u + 768u);
}

// T and K say the setting the screen now shows, and the whole state carries both.
TEST_F(SpokenReplay, TheRepeatAndTheSymmetryAreSaidAsTheKeysStepThem) {
    EXPECT_EQ(Run("--speak", "ttttt"
                             "kkkkk"),
              Opening + "Repeat: grid\nRepeat: brick\nRepeat: half-drop\nRepeat: mirror\n"
                        "Repeat off\n"
                        "Symmetry: left-right\nSymmetry: top-bottom\nSymmetry: four-way\n"
                        "Symmetry: eight-way\nSymmetry off\nidle\n");
    const std::string described = Run("--describe", "tttkkkk");
    EXPECT_NE(described.find("Repeat: half-drop\nSymmetry: eight-way\n"), std::string::npos)
        << described;
}
