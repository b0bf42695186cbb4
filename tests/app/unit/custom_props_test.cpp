// The user's own properties over a real store: names refused and allowed,
// making, renaming and deleting by id with what the store then holds, the
// registry and a window's Details page following, and a stored list that
// doesn't read kept byte for byte.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>

#include "app/base/choice_menu_rows.h"
#include "app/display/property_values.h"
#include "app/own_values.h"
#include "app/metadata/metadata_text.h"
#include "app/unit/window_fixture.h"
#include "app/viewer/custom_props.h"
#include "core/path.h"
#include "core/properties.h"
#include "jobs/metadata_stream.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "store/settings.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "sys/test_hooks.h"

namespace orv::app {
namespace {

using core::CustomField;

TEST(CustomProps, NamesRefusedAndAllowed) {
  const std::vector<CustomField> fields = {{"1", "Client", "text", false}, {"2", "Old", "text", true}};
  struct Case {
    std::string name, except;
    bool adding;
    std::optional<std::string> problem;
  } cases[] = {
      {"", "", true, "Type a name."},
      {"  \t", "", true, "Type a name."},
      {"client", "", true, "There's one with that name already."},
      {"  CLIENT ", "", true, "There's one with that name already."},
      {"Client", "1", false, std::nullopt},  // renaming it to itself
      {"old", "", true, std::nullopt},       // only a deleted one has it
      {"Clíent", "", true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(custom_name_problem(fields, c.name, c.except, c.adding), c.problem) << c.name;
  std::vector<CustomField> full;
  for (int i = 0; i < 55; ++i) full.push_back({std::to_string(i), "P" + std::to_string(i), "text", i % 2 == 0});
  EXPECT_EQ(custom_name_problem(full, "New", "", true), "There's no room for another property.");
  EXPECT_EQ(custom_name_problem(full, "New", "1", false), std::nullopt);
}

TEST(CustomProps, KindTexts) {
  const std::pair<const char*, const char*> cases[] = {{"text", "Text"},
                                                       {"list", "A list (with ; between the items)"},
                                                       {"number", "A number"},
                                                       {"date", "A date"},
                                                       {"rating", "A rating (stars)"},
                                                       {"Rating", "Text"},
                                                       {"stars", "Text"}};
  for (auto [kind, text] : cases) EXPECT_EQ(custom_field_kind_text(kind), text) << kind;
}

class CustomPropsStore : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    core::set_custom_fields({});
  }
  void TearDown() override {
    core::set_custom_fields({});
    WindowTest::TearDown();
  }
  std::optional<std::string> stored() {
    auto text = store::store_get_setting_json(store_, "custom.fields");
    return text ? *text : std::nullopt;
  }
  std::vector<std::string> kept_aside() {
    auto lock = store::lock_store(store_);
    auto st = lock->prepare("SELECT key FROM settings WHERE key LIKE 'custom.fields.unreadable.%'");
    std::vector<std::string> keys;
    if (st)
      while (st->step().value_or(false)) keys.push_back(st->row().text(0));
    return keys;
  }
  static std::vector<std::string> live_names() {
    std::vector<std::string> names;
    for (const core::MetaField* f : core::live_custom_fields()) names.push_back(f->label);
    return names;
  }
  store::Store store_;
};

TEST_F(CustomPropsStore, MakeRenameDeleteByIdAndWhatTheStoreHolds) {
  EXPECT_EQ(read_custom_fields(), std::vector<CustomField>{});
  EXPECT_EQ(add_custom_property("Client", "text"), std::nullopt);
  const nlohmann::json j = nlohmann::json::parse(*stored());
  ASSERT_EQ(j.size(), 1u);
  const std::string text = *stored();
  EXPECT_TRUE(text.starts_with("[{\"id\":\"")) << text;
  EXPECT_TRUE(text.ends_with("\",\"name\":\"Client\",\"kind\":\"text\",\"deleted\":false}]")) << text;
  EXPECT_EQ(j[0]["name"], "Client");
  EXPECT_EQ(j[0]["kind"], "text");
  EXPECT_EQ(j[0]["deleted"], false);
  EXPECT_EQ(j[0]["id"].get<std::string>().size(), 36u);
  EXPECT_EQ(live_names(), std::vector<std::string>{"Client"});
  EXPECT_EQ(add_custom_property("client", "text"), "There's one with that name already.");

  const std::string id = j[0]["id"];
  EXPECT_EQ(rename_custom_property(id, "Customer"), std::nullopt);
  EXPECT_EQ(live_names(), std::vector<std::string>{"Customer"});
  EXPECT_EQ(read_custom_fields()->front().id, id);
  EXPECT_EQ(delete_custom_property(id), std::nullopt);
  EXPECT_TRUE(live_names().empty());
  ASSERT_EQ(read_custom_fields()->size(), 1u);
  EXPECT_TRUE(read_custom_fields()->front().deleted);
}

// A deleted "Client" before a live one: renaming and deleting reach the live one.
TEST_F(CustomPropsStore, ADeletedNamesakeIsLeftAlone) {
  const std::vector<CustomField> fields = {{"a", "Client", "text", true}, {"b", "Client", "rating", false}};
  ASSERT_TRUE(store::store_set_setting_custom_fields(store_, "custom.fields", fields));
  EXPECT_EQ(rename_custom_property("b", "Buyer"), std::nullopt);
  EXPECT_EQ(*read_custom_fields(),
            (std::vector<CustomField>{{"a", "Client", "text", true}, {"b", "Buyer", "rating", false}}));
  // The slots keep their places: the live one stays in slot 1.
  ASSERT_TRUE(core::custom_field_in_slot(1));
  EXPECT_EQ(core::custom_field_in_slot(1)->label, "Buyer");
  EXPECT_FALSE(core::custom_field_in_slot(0));
}

TEST_F(CustomPropsStore, AListThatDoesntReadIsKept) {
  // JSON, but no list of definitions: a kind that is a number.
  const std::string broken = "[{\"id\":\"x\",\"name\":\"Client\",\"kind\":7,\"deleted\":false}]";
  {
    auto lock = store::lock_store(store_);
    auto st = lock->prepare("INSERT INTO settings(key, value, created_at, updated_at) VALUES('custom.fields', ?1, 1, 1)");
    ASSERT_TRUE(st);
    ASSERT_TRUE(st->bind(1, broken));
    ASSERT_TRUE(st->run());
  }
  EXPECT_EQ(read_custom_fields(), std::nullopt);
  EXPECT_EQ(rename_custom_property("x", "Other"), "Couldn't read the custom properties");
  EXPECT_EQ(delete_custom_property("x"), "Couldn't read the custom properties");
  EXPECT_EQ(stored(), broken);
  EXPECT_TRUE(kept_aside().empty());

  EXPECT_EQ(add_custom_property("Status", "list"), std::nullopt);
  const std::vector<std::string> aside = kept_aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(store::store_get_setting_json(store_, aside.front()).value_or(std::nullopt), broken);
  const auto now = read_custom_fields();
  ASSERT_TRUE(now);
  ASSERT_FALSE(now->empty());
  EXPECT_EQ(now->back().name, "Status");
  EXPECT_FALSE(now->back().deleted);
}

// The rows of the store file's custom_values, as the sqlite3 program reads them.
std::string custom_values_rows(const std::string& db) {
  std::string out;
  const std::string sql = "SELECT path_key || '=' || CAST(value AS TEXT) FROM custom_values ORDER BY path_key";
  FILE* p = ::popen(("sqlite3 -cmd '.timeout 5000' '" + db + "' \"" + sql + "\"").c_str(), "r");
  if (!p) return "no sqlite3";
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A custom value saved where the item's stream can't be written lands in the
// store's custom_values through the fallback start-up installs, and reads back
// in the property column and the meta data viewer.
TEST(CustomValues, WhereTheStreamCantBeWrittenTheStoreKeepsThem) {
  test::TempDir dir;
  const std::string db = dir.host_path("orvanel.db");
  store::Store store = *store::open_store(db);
  install_custom_value_providers(store);
  core::set_custom_fields({core::CustomFieldSlot{"c1", "Client", core::MetaKind::Text}});
  const core::MetaField* client = core::custom_field_in_slot(0);
  ASSERT_TRUE(client);
  dir.write("Note.txt", "n");
  dir.write("other.txt", "o");
  const std::string note = dir.win_path("Note.txt");
  const std::atomic<uint8_t> stop{0};
  {
    sys::ScopedFault no_streams({"streams", dir.win(), sys::ERROR_NOT_SUPPORTED, -1});
    auto saved = jobs::save_item_details(note, {{client->key, core::MetaText{"Acme"}}});
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(custom_values_rows(db), core::path_key(note) + "={\"" + client->key + "\":{\"Text\":\"Acme\"}}");
    EXPECT_EQ(item_property_text(note, false, 1, core::kFirstCustomIndex, stop).first, "Acme");
    EXPECT_EQ(item_property_text(dir.win_path("other.txt"), false, 1, core::kFirstCustomIndex, stop).first, "");
  }
  // With streams working again (and none written), the store copy still reads.
  bool shown = false;
  for (const MetaGroupLines& g : metadata_lines(note))
    for (const MetaLine& l : g.lines)
      if (g.name == "Custom properties" && l.label == "Client") shown = l.value == "Acme";
  EXPECT_TRUE(shown);

  // The rows are keyed by path identity, which upper-cases local paths: on a
  // case-sensitive volume a second file named only in another case shares
  // the first one's row. The key is kept as it is; this pins it.
  dir.write("NOTE.txt", "other file");
  {
    sys::ScopedFault no_streams({"streams", dir.win(), sys::ERROR_NOT_SUPPORTED, -1});
    EXPECT_EQ(core::path_key(dir.win_path("NOTE.txt")), core::path_key(note));
    EXPECT_EQ(item_property_text(dir.win_path("NOTE.txt"), false, 1, core::kFirstCustomIndex, stop).first, "Acme");
  }
  jobs::set_own_values_fallback({});
  core::set_custom_fields({});
}

}  // namespace
}  // namespace orv::app
