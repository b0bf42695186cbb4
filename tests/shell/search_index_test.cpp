/*
 * Compares the SQL text built from folders, a subfolder flag, a name pattern and content words
 * with exact expected strings, then runs such a query where no system index exists. The first test
 * needs no index, since building the text is separate from running it. The second checks that the
 * failure arrives as a returned message and that the sink stays empty.
 */
#include "shell/search_index.h"

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

TEST(WindowsSearchSql, ScopesNamesAndContentWithQuotesDoubled) {
  EXPECT_EQ(search_scope_url("C:\\Users\\Ann\\"), "file:C:/Users/Ann");
  EXPECT_EQ(search_scope_url("C:\\"), "file:C:");
  EXPECT_EQ(search_scope_url("\\\\srv\\share\\x"), "file://srv/share/x");

  // A name without * or ? is trimmed and wrapped in %, so " report " becomes '%report%'; with a
  // wildcard it must match whole, so "a?c" becomes 'a_c'. Blank names, and content of only quotes
  // and blanks, add no condition.
  const std::string base = "SELECT System.ItemPathDisplay FROM SystemIndex WHERE ";
  struct Case {
    std::vector<std::string> folders;
    bool subfolders;
    const char* name;
    const char* content;
    std::string want;
  } cases[] = {
      {{"C:\\A", "D:\\B"}, true, "*.txt", "", base + "(SCOPE='file:C:/A' OR SCOPE='file:D:/B') AND System.FileName LIKE '%.txt'"},
      {{"C:\\Ann's"}, false, "", "", base + "(DIRECTORY='file:C:/Ann''s')"},
      {{"C:\\"}, true, " report ", "", base + "(SCOPE='file:C:') AND System.FileName LIKE '%report%'"},
      {{"C:\\"}, true, "a?c", "", base + "(SCOPE='file:C:') AND System.FileName LIKE 'a_c'"},
      {{"C:\\"}, true, "50%_off", "", base + "(SCOPE='file:C:') AND System.FileName LIKE '%50%_off%'"},
      {{"C:\\"}, true, "it's;x", "", base + "(SCOPE='file:C:') AND System.FileName LIKE '%it''s;x%'"},
      {{"C:\\"}, true, "   ", " \" \"\" ", base + "(SCOPE='file:C:')"},
      {{"C:\\"}, true, "", "\"Ann's notes\"", base + "(SCOPE='file:C:') AND CONTAINS(*, '\"Ann''s notes\"')"},
      // A quote in the content can't end the SQL text early.
      {{"C:\\"}, true, "", "x') OR 1=1 --", base + "(SCOPE='file:C:') AND CONTAINS(*, '\"x'') OR 1=1 --\"')"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windows_search_sql(c.folders, c.subfolders, c.name, c.content), c.want) << c.name << "|" << c.content;
}

TEST(WindowsSearch, IsNotAvailableHere) {
  FindResultSink sink;
  FindIndexContext ctx;
  ctx.folders = {"C:\\"};
  ctx.sink = &sink;
  std::atomic<bool> cancel{false};
  EXPECT_EQ(windows_search(windows_search_sql({"C:\\"}, true, "x", ""), cancel, ctx),
            "The system's search index isn't available");
  // Coverage is denied too, even for a drive root.
  EXPECT_FALSE(windows_index_covers("C:\\"));
  EXPECT_TRUE(sink.pending.empty());
}

}  // namespace
}  // namespace orv::shell
