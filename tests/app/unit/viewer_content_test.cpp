// What the preview pane shows for real files in a temporary folder: pictures,
// texts (UTF-8, UTF-16 with its mark, cut at the limit), hex views checked
// against xxd, folders, archives and server items around the 32 MiB limit.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/base/test_hooks.h"
#include "app/viewer/viewer_content.h"
#include "app/viewer/viewer_files.h"
#include "support/temp_dir.h"
#include "sys/paths.h"

namespace orv::app {
namespace {

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// xxd -g1 -u lines as ours: "OFFSET  HEX(47)  TEXT".
std::string xxd_normalised(const std::string& host_path, size_t limit) {
  std::istringstream in(run("xxd -g1 -u -l " + std::to_string(limit) + " '" + host_path + "'"));
  std::string line, out;
  while (std::getline(in, line)) {
    // "00000000: 61 62 ...  ab"; the text column starts after the 16 cells.
    std::string offset = line.substr(0, 8);
    for (auto& ch : offset) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    std::string rest = line.substr(10);
    std::string hex = rest.substr(0, 47);
    std::string text = rest.substr(49);
    while (!hex.empty() && hex.back() == ' ') hex.pop_back();
    hex.resize(47, ' ');
    out += offset + "  " + hex + "  " + text + "\n";
  }
  return out;
}

struct Case {
  const char* name;
  std::string contents;
  int kind;
  PreviewWork work;
  bool hex;
};

TEST(PreviewContent, LocalFilesGetTheirView) {
  test::TempDir dir;
  std::string json_nul = "{\"a\": 1}" + std::string(1, '\0') + "}";
  std::string late_nul = std::string(4096, 'x') + std::string(1, '\0');
  std::string utf16 = std::string("\xFF\xFE", 2) + std::string("h\0i\0", 4) + "\x01";  // odd last byte
  const Case cases[] = {
      {"photo.png", "not really decoded here", kPreviewLoading, PreviewWork::DecodePicture, false},
      {"PHOTO.JPEG", "x", kPreviewLoading, PreviewWork::DecodePicture, false},
      {"notes.txt", "hello\nworld", kPreviewText, PreviewWork::None, false},
      {"wide.txt", utf16, kPreviewText, PreviewWork::None, false},
      {"data.json", json_nul, kPreviewText, PreviewWork::None, true},
      {"late.log", late_nul, kPreviewText, PreviewWork::None, false},
      {"program.bin", std::string("\x7F" "ELF\x02\x01\x01\0\0", 9), kPreviewText, PreviewWork::None, true},
      {"drawing.svg", "<svg/>", kPreviewLoading, PreviewWork::DrawSvg, false},
      {"noext", "plain", kPreviewText, PreviewWork::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.contents);
    auto fill = fill_preview(dir.win_path(c.name), {});
    EXPECT_EQ(fill.content_kind, c.kind);
    EXPECT_EQ(fill.work, c.work);
    EXPECT_EQ(fill.text_shown, c.hex);
    EXPECT_EQ(fill.title, std::optional<std::string>(c.name));
    EXPECT_NE(fill.note.find(" \u00B7 "), std::string::npos) << fill.note;  // type · size · date
    if (c.hex) {
      EXPECT_EQ(fill.text, xxd_normalised(dir.host_path(c.name), 2048));
    }
  }
  EXPECT_EQ(fill_preview(dir.win_path("wide.txt"), {}).text, "hi");
  EXPECT_EQ(fill_preview(dir.win_path("notes.txt"), {}).text, "hello\nworld");
}

TEST(PreviewContent, HexViewMatchesXxdForAWholeBlock) {
  test::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += char((i * 37) & 0xFF);
  bytes[0] = 0;
  dir.write("blob.dat", bytes);
  auto fill = fill_preview(dir.win_path("blob.dat"), {});
  ASSERT_TRUE(fill.text_shown);
  EXPECT_EQ(fill.text, xxd_normalised(dir.host_path("blob.dat"), 2048));
  EXPECT_EQ(hex_dump_of(std::string(17, 'A')).substr(76, 8 + 2 + 2), "00000010  41");
  EXPECT_EQ(hex_dump_of(""), "");
}

TEST(PreviewContent, TextIsCutAtTheLimit) {
  test::TempDir dir;
  dir.write("exact.txt", std::string(kPreviewTextLimit, 'a'));
  dir.write("over.txt", std::string(kPreviewTextLimit + 1, 'a'));
  auto exact = read_preview_text(dir.win_path("exact.txt"), kPreviewTextLimit);
  auto over = read_preview_text(dir.win_path("over.txt"), kPreviewTextLimit);
  ASSERT_TRUE(exact && over);
  EXPECT_FALSE(exact->truncated);
  EXPECT_TRUE(over->truncated);
  EXPECT_EQ(over->text.size(), kPreviewTextLimit);
  EXPECT_TRUE(fill_preview(dir.win_path("over.txt"), {}).text.ends_with("\n\u2026"));
  // A character cut in two by the limit becomes U+FFFD.
  auto cut = preview_text_of("ab\xC3\xA9", 3, false);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->text, "ab\uFFFD");
  EXPECT_FALSE(read_preview_text(dir.win_path("missing.txt"), 10));
}

TEST(PreviewContent, FoldersArchivesAndNothing) {
  test::TempDir dir;
  dir.mkdir("empty");
  dir.write("one/a.txt", "a");
  auto empty = fill_preview(dir.win_path("empty"), {});
  EXPECT_EQ(empty.content_kind, kPreviewMessage);
  EXPECT_EQ(empty.message, "A folder with 0 items");
  EXPECT_EQ(fill_preview(dir.win_path("one"), {}).message, "A folder with 1 item");

  // An archive file is a file (its bytes shown); what lies inside it is to extract.
  run("cd '" + dir.host() + "' && bsdtar -a -cf pack.zip one");
  auto archive = fill_preview(dir.win_path("pack.zip"), {});
  EXPECT_EQ(archive.content_kind, kPreviewText);
  EXPECT_TRUE(archive.text_shown);
  auto inside = fill_preview(dir.win_path("pack.zip") + "\\one\\a.txt", {});
  EXPECT_EQ(inside.content_kind, kPreviewMessage);
  EXPECT_EQ(inside.message, "Extract it to see what's inside.");

  EXPECT_EQ(fill_preview(dir.win_path("gone.txt"), {}).message, "Nothing to show for this item.");
  // An item of the shell's own (one in the Recycle Bin) shows nothing of the file it stands for.
  EXPECT_EQ(fill_preview("::{645FF040-5081-101B-9F08-00AA002F954E}\\" + dir.win_path("one\\a.txt"), {}).message,
            "Nothing to show for this item.");
  auto none = fill_preview(std::nullopt, {});
  EXPECT_EQ(none.content_kind, kPreviewNothing);
  EXPECT_EQ(none.message, "Select a file to see it here.");
  EXPECT_FALSE(none.title);
}

TEST(PreviewContent, ServerItemsAroundTheLimit) {
  const std::string base = "sftp://me@127.0.0.1:2222/srv/";
  struct ServerCase {
    std::string name;
    std::optional<ListedFacts> facts;
    PreviewWork work;
    const char* message;
  };
  const ServerCase cases[] = {
      {"exact.bin", ListedFacts{false, kServerPreviewLimit}, PreviewWork::FetchServer, "Getting it from the server\u2026"},
      {"over.bin", ListedFacts{false, kServerPreviewLimit + 1}, PreviewWork::None,
       "Too big to preview from the server (over 32 MB). Copy it here to see it."},
      {"folder", ListedFacts{true, 0}, PreviewWork::None, "A folder on the server. Open it to see what's in it."},
      {"unlisted.txt", std::nullopt, PreviewWork::FetchServer, "Getting it from the server\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewInputs in;
    in.listed = [&](std::string_view p) { return p == base + c.name ? c.facts : std::nullopt; };
    auto fill = fill_preview(base + c.name, in);
    EXPECT_EQ(fill.content_kind, kPreviewMessage);
    EXPECT_EQ(fill.work, c.work);
    EXPECT_EQ(fill.message, c.message);
    EXPECT_TRUE(fill.note.ends_with(" \u00B7 on the server")) << fill.note;
  }
  PreviewInputs in;
  in.listed = [](std::string_view) { return std::nullopt; };
  EXPECT_NE(fill_preview(base + "unlisted.txt", in).note.find("0 bytes"), std::string::npos);

  // A cached copy that still exists is used at once.
  test::TempDir dir;
  dir.write("copy.txt", "x");
  in.cached_server_path = base + "unlisted.txt";
  in.cached_copy = dir.win_path("copy.txt");
  EXPECT_EQ(fill_preview(base + "unlisted.txt", in).work, PreviewWork::UseCachedCopy);
  in.cached_copy = dir.win_path("deleted.txt");
  EXPECT_EQ(fill_preview(base + "unlisted.txt", in).work, PreviewWork::FetchServer);
}

TEST(PreviewFolder, PrivateExclusiveAndOnlyOurs) {
  test::TempDir dir;
  set_preview_parent_for_testing(dir.win());
  auto folder = preview_folder();
  ASSERT_TRUE(folder);
  auto host = sys::to_host(*folder);
  ASSERT_TRUE(host);
  struct stat st {};
  ASSERT_EQ(lstat(host->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A hostile name becomes one safe step inside a new folder of its own.
  for (std::string name : {"../../etc/passwd", "..", "a\\b\\c.txt", "", "ok.txt"}) {
    SCOPED_TRACE(name);
    auto path = new_preview_copy_path(name);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->starts_with(*folder + "\\"));
    auto leaf = path->substr(path->find_last_of('\\') + 1);
    EXPECT_NE(leaf, "..");
    EXPECT_NE(leaf, "");
  }
  auto a = new_preview_copy_path("same.txt"), b = new_preview_copy_path("same.txt");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);  // two fetches never share a folder

  // Discarding removes the copy's folder once it is empty.
  auto copy = *a;
  auto copy_host = *sys::to_host(copy);
  { std::ofstream(copy_host) << "x"; }
  discard_preview_file(copy);
  EXPECT_NE(access(copy_host.c_str(), F_OK), 0);
  EXPECT_NE(access(copy_host.substr(0, copy_host.find_last_of('/')).c_str(), F_OK), 0);

  // Another folder beside ours survives the exit step; ours goes.
  dir.write("orvanel-preview-other/keep.txt", "keep");
  remove_preview_folder();
  EXPECT_NE(access(host->c_str(), F_OK), 0);
  EXPECT_EQ(access(dir.host_path("orvanel-preview-other/keep.txt").c_str(), F_OK), 0);
  set_preview_parent_for_testing({});
}

}  // namespace
}  // namespace orv::app
