#include "core/location.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orv::core {
namespace {

// Stands in for the disk: "C:\a.zip" and "C:\x\b.7z" are archive files.
std::optional<ArchiveSpan> fake_archives(std::string_view path) {
  for (std::string_view archive : {std::string_view("C:\\a.zip"), std::string_view("C:\\x\\b.7z")}) {
    if (!path.starts_with(archive) || (path.size() > archive.size() && path[archive.size()] != '\\')) continue;
    size_t inner = archive.size();
    while (inner < path.size() && path[inner] == '\\') ++inner;
    return ArchiveSpan{archive.size(), inner};
  }
  return std::nullopt;
}

TEST(Location, EveryKindReadsFromItsTextAndKeepsIt) {
  using K = LocationKind;
  struct Case {
    std::string text;
    K kind;
    std::string_view first = {};   // archive file, or collection name
    std::string_view second = {};  // inner path
  } cases[] = {
      {"C:\\Users\\me", K::Local},
      {"C:\\", K::Local},
      {"C:", K::Local},
      {"\\\\srv\\share\\dir", K::Local},
      {"relative\\dir", K::Local},
      {"", K::Local},
      {":", K::Local},
      {"C:\\a.zipper", K::Local},
      {"C:\\a.zip", K::Archive, "C:\\a.zip", ""},
      {"C:\\a.zip\\", K::Archive, "C:\\a.zip", ""},
      {"C:\\a.zip\\\\docs\\x", K::Archive, "C:\\a.zip", "docs\\x"},
      {"C:\\x\\b.7z\\in", K::Archive, "C:\\x\\b.7z", "in"},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", K::Shell},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}\\C:\\t\\a.txt", K::Shell},
      {"::", K::Shell},
      {"coll://", K::Collection, ""},
      {"coll://Find results", K::Collection, "Find results"},
      {"COLL://Mine", K::Collection, "Mine"},
      {"coll:/x", K::Local},
      {"ftp://host", K::Server},
      {"SFTP://me@host:2222/home", K::Server},
      {"ftpes://", K::Server},
      {"http://host", K::Local},
      // A server address or a shell place is never looked into for an archive.
      {"ftp://h/C:\\a.zip", K::Server},
  };
  for (const Case& c : cases) {
    const Location l = Location::parse(c.text, fake_archives);
    EXPECT_EQ(l.text(), c.text);
    EXPECT_EQ(l.kind(), c.kind) << c.text;
    switch (c.kind) {
      case K::Archive:
        EXPECT_EQ(l.archive_file(), c.first) << c.text;
        EXPECT_EQ(l.inner_path(), c.second) << c.text;
        break;
      case K::Collection: EXPECT_EQ(l.collection(), c.first) << c.text; break;
      default: break;
    }
    // The parts of another kind are empty.
    if (c.kind != K::Archive) {
      EXPECT_TRUE(l.archive_file().empty() && l.inner_path().empty()) << c.text;
    }
    if (c.kind != K::Server) {
      EXPECT_FALSE(l.server()) << c.text;
    }
  }
  // Without a finder nothing is inside an archive.
  EXPECT_EQ(Location::parse("C:\\a.zip\\docs").kind(), K::Local);
  EXPECT_EQ(Location().kind(), K::Local);
  EXPECT_EQ(Location().text(), "");
}

TEST(Location, ServerAddressParts) {
  struct Case {
    std::string text;
    std::optional<ServerAddress> parts;
  } cases[] = {
      {"ftp://host", ServerAddress{"ftp", "", std::nullopt, "host", 0, "/"}},
      {"FTP://Host/Dir/", ServerAddress{"ftp", "", std::nullopt, "Host", 0, "/Dir"}},
      {"sftp://me@host:2222/home/me", ServerAddress{"sftp", "me", std::nullopt, "host", 2222, "/home/me"}},
      {"ftps://me:se:cret@host:+990/", ServerAddress{"ftps", "me", "se:cret", "host", 990, "/"}},
      {"ftpes://me:@host", ServerAddress{"ftpes", "me", "", "host", 0, "/"}},
      {"ftp://a@b@host/x", ServerAddress{"ftp", "a@b", std::nullopt, "host", 0, "/x"}},
      {"ftp://[::1]:21/a\\b\\\\", ServerAddress{"ftp", "", std::nullopt, "::1", 21, "/a/b"}},
      {"ftp://[fe80::1]/", ServerAddress{"ftp", "", std::nullopt, "fe80::1", 0, "/"}},
      {"ftp://host//", ServerAddress{"ftp", "", std::nullopt, "host", 0, "/"}},
      {"ftp://", std::nullopt},
      {"ftp://me@/x", std::nullopt},
      {"ftp://[]/", std::nullopt},
      {"ftp://[::1/", std::nullopt},
      {"ftp://host:0/", std::nullopt},
      {"ftp://host:65536/", std::nullopt},
      {"ftp://host:x/", std::nullopt},
      {"ftp://host:/", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_server_address(c.text), c.parts) << c.text;
    const Location l = Location::parse(c.text);
    EXPECT_EQ(l.kind(), LocationKind::Server) << c.text;
    EXPECT_EQ(l.server(), c.parts) << c.text;
    EXPECT_EQ(l.text(), c.text);
  }
  EXPECT_FALSE(parse_server_address("http://host/"));
  EXPECT_FALSE(parse_server_address("C:\\x"));
}

TEST(Location, MadeFromItsParts) {
  EXPECT_EQ(Location::collections().text(), "coll://");
  EXPECT_TRUE(Location::collections().collection().empty());
  EXPECT_EQ(Location::collections(), Location::parse("coll://"));

  // What a server location is made of reads back as the same parts, without a password.
  struct Case {
    ServerAddress parts;
    std::string text;
  } cases[] = {
      {ServerAddress{"ftp", "", std::nullopt, "host", 0, "/"}, "ftp://host"},
      {ServerAddress{"sftp", "", std::nullopt, "host", 2222, "/"}, "sftp://host:2222"},
      {ServerAddress{"ftpes", "me", std::nullopt, "host", 0, "/pub/x"}, "ftpes://me@host/pub/x"},
      {ServerAddress{"ftps", "me", "secret", "host", 990, "/"}, "ftps://me@host:990"},
      {ServerAddress{"ftp", "", std::nullopt, "::1", 21, "/a"}, "ftp://[::1]:21/a"},
      {ServerAddress{"sftp", "", std::nullopt, "fe80::1", 0, "/"}, "sftp://[fe80::1]"},
  };
  for (const Case& c : cases) {
    const Location l = Location::at_server(c.parts);
    EXPECT_EQ(l.text(), c.text);
    EXPECT_EQ(l.kind(), LocationKind::Server) << c.text;
    ServerAddress without = c.parts;
    without.password.reset();
    EXPECT_EQ(l.server(), without) << c.text;
  }
}

TEST(Location, AnItemOfAFolderHasThePartsItsTextReadsAs) {
  // An item made from its folder and kind is the location its text reads
  // as, with every part, though its text isn't read again.
  using K = LocationKind;
  struct Case {
    std::string folder, item;
    K kind;
  } cases[] = {
      {"C:\\x", "C:\\x\\notes.txt", K::Local},
      {"C:\\x", "C:\\x\\sub", K::Local},
      {"C:", "C:\\a.zipper", K::Local},
      {"C:", "C:\\a.zip", K::Archive},
      {"C:\\x", "C:\\x\\b.7z", K::Archive},
      {"C:\\a.zip", "C:\\a.zip\\docs", K::Archive},
      {"C:\\a.zip\\docs", "C:\\a.zip\\docs\\x.txt", K::Archive},
      {"C:\\x\\b.7z\\in", "C:\\x\\b.7z\\in\\deeper", K::Archive},
      {"sftp://me@host:2222/home", "sftp://me@host:2222/home/a.txt", K::Server},
      {"ftp://[::1]", "ftp://[::1]/pub", K::Server},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\C:", K::Shell},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "C:\\", K::Local},
      {"coll://", "coll://Find results", K::Collection},
      {"coll://Mine", "C:\\x\\b.7z", K::Archive},
      {"C:\\a.zip\\docs", "C:\\x\\b.7z", K::Archive},
      {"C:\\x\\b.7z\\in", "C:\\a.zip", K::Archive},
  };
  for (const Case& c : cases) {
    const Location folder = Location::parse(c.folder, fake_archives);
    const Location item = folder.item(c.item, c.kind);
    const Location read = Location::parse(c.item, fake_archives);
    ASSERT_EQ(read.kind(), c.kind) << c.item;
    EXPECT_EQ(item, read) << c.item;
    EXPECT_EQ(item.text(), c.item);
    EXPECT_EQ(item.archive_file(), read.archive_file()) << c.item;
    EXPECT_EQ(item.inner_path(), read.inner_path()) << c.item;
    EXPECT_EQ(item.server(), read.server()) << c.item;
    EXPECT_EQ(item.collection(), read.collection()) << c.item;
  }
}

TEST(Location, CopiesShareAServersPartsAndOutliveEachOther) {
  std::vector<Location> copies;
  {
    const Location first = Location::parse("sftp://me:secret@host:2222/home");
    ASSERT_TRUE(first.server());
    copies.assign(3, first);
    EXPECT_EQ(&*copies[0].server(), &*first.server());
  }
  Location moved = std::move(copies[0]);
  copies[1] = Location::parse("C:\\x");
  EXPECT_FALSE(copies[1].server());
  copies[1] = copies[2];
  copies.erase(copies.begin() + 2);
  for (const Location* l : {&moved, &copies[1]}) {
    ASSERT_TRUE(l->server());
    EXPECT_EQ(l->server()->host, "host");
    EXPECT_EQ(l->server()->password, std::optional<std::string>("secret"));
    EXPECT_EQ(*l, Location::parse("sftp://me:secret@host:2222/home"));
  }
  // Threads asking a location never asked before read its parts once.
  const Location fresh = Location::parse("ftp://me@[::1]:2121/pub");
  std::vector<const ServerAddress*> seen(4);
  {
    std::vector<std::jthread> threads;
    for (const ServerAddress*& one : seen) threads.emplace_back([&] { one = &*fresh.server(); });
  }
  for (const ServerAddress* one : seen) EXPECT_EQ(one, &*fresh.server());
  EXPECT_EQ(fresh.server()->port, 2121);
  // Equal parts read apart are equal; other texts of one kind are not.
  EXPECT_NE(moved, Location::parse("sftp://me:secret@host:2222/home/x"));
  EXPECT_NE(Location::parse("C:\\x"), Location::parse("C:\\y"));
}

TEST(LocationStack, GivesBackEveryKindWithItsPartsInStackOrder) {
  // Every kind with its parts; an empty text and servers whose address reads
  // as none or with a password among them, so that texts and addresses keep
  // their places however their neighbours are kept.
  const std::vector<Location> all = {
      Location::parse("C:\\Users\\me"),
      Location::parse("C:\\a.zip\\\\docs\\x", fake_archives),
      Location::parse("sftp://me:secret@host:2222/home"),
      Location::parse(""),
      Location::parse("ftpes://"),
      Location::parse("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"),
      Location::parse("ftp://[::1]/pub"),
      Location::parse("coll://Find results"),
      Location::parse("C:\\x\\b.7z", fake_archives),
  };
  ASSERT_EQ(all[1].kind(), LocationKind::Archive);
  ASSERT_TRUE(all[2].server() && all[2].server()->password);
  ASSERT_FALSE(all[4].server());
  auto expect_holds = [](const LocationStack& stack, const std::vector<Location>& want, const char* when) {
    ASSERT_EQ(stack.size(), want.size()) << when;
    EXPECT_EQ(stack.empty(), want.empty()) << when;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(stack[i], want[i]) << when << ": " << want[i].text();
      EXPECT_EQ(stack[i].archive_file(), want[i].archive_file()) << when << ": " << want[i].text();
      EXPECT_EQ(stack[i].inner_path(), want[i].inner_path()) << when << ": " << want[i].text();
    }
    if (!want.empty()) {
      EXPECT_EQ(stack.back(), want.back()) << when;
    }
  };

  LocationStack stack;
  std::vector<Location> want;
  expect_holds(stack, want, "new");
  for (const Location& l : all) {
    stack.push_back(l);
    want.push_back(l);
    expect_holds(stack, want, "pushed");
  }
  // Taken off the end, one kind after another, and pushed again in between.
  while (want.size() > 2) {
    EXPECT_EQ(stack.take_back(), want.back());
    want.pop_back();
    expect_holds(stack, want, "taken");
    stack.pop_back();
    want.pop_back();
    expect_holds(stack, want, "popped");
    const Location& again = all[want.size() * 5 % all.size()];
    stack.push_back(again);
    want.push_back(again);
    expect_holds(stack, want, "pushed again");
    EXPECT_EQ(stack.take_back(), want.back());
    want.pop_back();
  }
  // A copy is a stack of its own.
  const LocationStack copy = stack;
  const std::vector<Location> copied = want;
  stack.clear();
  want.clear();
  expect_holds(stack, want, "cleared");
  expect_holds(copy, copied, "copied");
  for (size_t i = all.size(); i-- > 0;) {
    stack.push_back(all[i]);
    want.push_back(all[i]);
  }
  expect_holds(stack, want, "filled again");
}

}  // namespace
}  // namespace orv::core
