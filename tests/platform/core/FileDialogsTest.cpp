/*
 * Tests the file-dialog filter helpers: parsing Windows-style filter strings into descriptions and
 * pattern lists, wildcard matching that ignores case, and adding a default extension only to names
 * that lack one.
 */
#include "platform/core/FileDialogs.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(FileFilter, ParsesWindowsFilterStrings) {
  // Entries alternate description and pattern list, split by '|'; each pattern list splits on ';'
  // and loses surrounding blanks.
  auto f = ParseFileFilter("ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)|*.pdw|CSV (*.csv;*.txt)|*.csv; *.txt|全てのﾌｧｲﾙ|*.*");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].description, "ﾃﾞｰﾀﾌｧｲﾙ(*.pdw)");
  EXPECT_EQ(f[0].patterns, std::vector<std::string>({"*.pdw"}));
  EXPECT_EQ(f[1].patterns, std::vector<std::string>({"*.csv", "*.txt"}));
  EXPECT_EQ(f[2].patterns, std::vector<std::string>({"*.*"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  // A description with no pattern list after it gets the single pattern "*".
  auto lone = ParseFileFilter("説明だけ");
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_EQ(lone[0].patterns, std::vector<std::string>({"*"}));
}

TEST(FileFilter, MatchesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"site.pdw", "*.pdw", true},     {"SITE.PDW", "*.pdw", true},  {"Site.Pdw", "*.PDW", true},
      {"site.pdw.bak", "*.pdw", false}, {"site.pd", "*.pdw", false},  {"pdata001.PLT", "pdata???.plt", true},
      {"pdata01.plt", "pdata???.plt", false}, {"noext", "*.*", true}, {"工区１.csv", "*.CSV", true},
      {"工区１.csv", "工区?.csv", true}, {"a.csv", "*", true},        {"abc", "a*c*", true},
  };
  for (const Case& k : cases) EXPECT_EQ(MatchesFilePattern(k.name, k.pattern), k.match) << k.name << " " << k.pattern;
  FileFilter two{"", {"*.csv", "*.txt"}};
  EXPECT_TRUE(MatchesFileFilter("A.TXT", two));
  EXPECT_FALSE(MatchesFileFilter("a.pdw", two));
}

TEST(FileFilter, DefaultExtensionOnlyForNamesWithoutOne) {
  EXPECT_EQ(WithDefaultExtension("/d/site1", "pdw"), "/d/site1.pdw");
  // A trailing dot counts as no extension, and a dot in the directory part is ignored.
  EXPECT_EQ(WithDefaultExtension("/d/site1.", "pdw"), "/d/site1.pdw");
  EXPECT_EQ(WithDefaultExtension("/d/site1.old", "pdw"), "/d/site1.old");
  EXPECT_EQ(WithDefaultExtension("/d.x/site1", ".pdw"), "/d.x/site1.pdw");
  EXPECT_EQ(WithDefaultExtension("/d/site1", ""), "/d/site1");
}
