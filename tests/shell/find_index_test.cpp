// What the index searches keep of an answer: skipped names, left-out folders
// and the filter, each path against its own root.
#include <gtest/gtest.h>

#include "shell/find_index.h"

namespace orv::shell {
namespace {

TEST(FindIndex, ARootHoldsPathsOnlyAsAWholeStep) {
  FindResultSink sink;
  sink.clock = [] { return int64_t{0}; };
  FindIndexContext ctx;
  ctx.folders = {"C:\\A"};
  ctx.skip = *core::parse_skip_pattern("re:^B$");
  ctx.excluded_keys = {"C:\\A\\OUT"};
  ctx.sink = &sink;
  // C:\AB\d lies under no root: taking C:\A as its root would make "B" a
  // step below it and skip it.
  filter_index_results(ctx, {"C:\\A\\B\\x", "C:\\AB\\d", "C:\\a\\out\\e", "c:\\a\\x"});
  EXPECT_EQ(sink.pending, (std::vector<std::string>{"C:\\AB\\d", "c:\\a\\x"}));
  EXPECT_EQ(sink.count, 2u);
}

TEST(FindIndex, PathWithinAnyComparesWholeSteps) {
  const std::vector<std::string> keys{"C:\\DATA"};
  EXPECT_TRUE(path_within_any("C:\\Data\\x", keys));
  EXPECT_TRUE(path_within_any("c:\\data", keys));
  EXPECT_FALSE(path_within_any("C:\\DATA2\\x", keys));
  EXPECT_FALSE(path_within_any("C:\\x", {}));
}

}  // namespace
}  // namespace orv::shell
