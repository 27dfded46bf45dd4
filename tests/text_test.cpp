#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

TEST(NumberText, HasASignPositionInFront) {
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(7), " 7");
    EXPECT_EQ(NumberText(255), " 255");
    EXPECT_EQ(NumberText(-1), "-1");
    EXPECT_EQ(NumberText(-32768), "-32768");
    EXPECT_EQ(NumberText(32767), " 32767");
    EXPECT_EQ(TrimLeft(NumberText(19)), "19");
}

TEST(LowerCase, ChangesOnlyAToZ) {
    EXPECT_EQ(LowerCase("AbZ@[`{"), "abz@[`{");
    const std::string up{'\0', 'H'};
    EXPECT_EQ(LowerCase(up), (std::string{'\0', 'h'}));
    EXPECT_NE(LowerCase(up), "h");
}

TEST(TrimLeft, DropsLeadingBlanksOnly) {
    EXPECT_EQ(TrimLeft("   a b  "), "a b  ");
    EXPECT_EQ(TrimLeft("\tx"), "\tx");
    EXPECT_EQ(TrimLeft("   "), "");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
}
