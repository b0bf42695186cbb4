/*
 * Checks that the "Properties" menu entry hands files to the desktop's file manager over D-Bus. A
 * fake manager runs a GLib main loop on a thread of its own, owns the manager's bus name and
 * records the addresses it receives, while the test thread picks the menu entry and then compares
 * the record. The record is shared between both threads under a mutex. The test first asks while
 * nobody owns the name, so the fake must not be created earlier.
 */
#include <gtest/gtest.h>

// GLib's headers name a member after a macro of Qt's headers.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/desktop_session.h"
#include "shell/context_menu.h"
#include "shell/shell_items.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// A file manager on the private session bus that answers ShowItemProperties
// and notes the addresses it was asked about.
class FakeFileManager {
 public:
  // Returns once the name is owned on the bus or owning it failed.
  FakeFileManager() : ctx_(g_main_context_new()), loop_(g_main_loop_new(ctx_, FALSE)) {
    // Started in the body, not in the initializer list: run() uses the mutex and the condition
    // variable, which are declared after thread_ and would not be constructed yet.
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    settled_cv_.wait(lock, [this] { return settled_; });
  }
  ~FakeFileManager() {
    // Quit from inside the loop: a quit before the loop runs would be lost.
    g_main_context_invoke(
        ctx_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    // run() uses the loop and the context until it returns, so both are released only after the
    // join.
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(ctx_);
  }
  bool ready() const { return ready_; }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  // Called on thread_ by the loop; self is the object given at registration.
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
    auto* me = static_cast<FakeFileManager*>(self);
    if (g_strcmp0(method, "ShowItemProperties") == 0) {
      GVariantIter* uris = nullptr;
      const gchar* startup = nullptr;
      // The iterator is allocated here and must be freed. The strings are borrowed from params, so
      // they are copied into asked_ before the call ends.
      g_variant_get(params, "(as&s)", &uris, &startup);
      const gchar* uri = nullptr;
      std::lock_guard lock(me->mutex_);
      while (g_variant_iter_next(uris, "&s", &uri)) me->asked_.push_back(uri);
      g_variant_iter_free(uris);
    }
    // An empty reply goes out in every case, as the caller may be waiting for one.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  void run() {
    // GDBus delivers calls to the context that is the thread's default at registration. Without
    // this push they would go to the global context, which loop_ doesn't run.
    g_main_context_push_thread_default(ctx_);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    static const char* xml =
        "<node><interface name='org.freedesktop.FileManager1'>"
        "<method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
        "</interface></node>";
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
    static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
    guint reg = bus ? g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0],
                                                        &vtable, this, nullptr, nullptr)
                    : 0;
    // The name is requested after the object is registered, so a caller that sees the name also
    // finds the object.
    GVariant* owned =
        bus ? g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          "RequestName", g_variant_new("(su)", "org.freedesktop.FileManager1", 4u),
                                          nullptr, G_DBUS_CALL_FLAGS_NONE, 60'000, nullptr, nullptr)
            : nullptr;
    guint32 answer = 0;
    if (owned) {
      g_variant_get(owned, "(u)", &answer);
      g_variant_unref(owned);
    }
    {
      // Set under the lock, so the constructor can't miss the change between its check and its
      // wait.
      std::lock_guard lock(mutex_);
      ready_ = reg != 0 && answer == 1;  // DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER
      settled_ = true;
    }
    settled_cv_.notify_all();
    // The loop runs even when the setup failed, because the destructor ends the thread through it.
    g_main_loop_run(loop_);
    if (reg) g_dbus_connection_unregister_object(bus, reg);
    g_dbus_node_info_unref(info);
    if (bus) g_object_unref(bus);
    g_main_context_pop_thread_default(ctx_);
  }

  GMainContext* ctx_;
  GMainLoop* loop_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable settled_cv_;
  bool settled_ = false;
  // Atomic because ready() reads it without the lock.
  std::atomic<bool> ready_{false};
  std::vector<std::string> asked_;
};

TEST(Properties, AskTheDesktopsFileManager) {
  std::string why;
  if (!test::ensure_secret_service(&why)) ORV_SKIP_MISSING() << "no private session bus for this test: " << why;
  test::TempDir dir;
  dir.write("a b.txt");
  dir.write("c.txt");
  // The "Properties" entry of the items' menu.
  auto properties = [](const std::vector<std::string>& paths) {
    // Goes the way of a real menu: build the entries for that many items, find the verb, then
    // choose by its id.
    const auto entries = context_menu_entries(paths.size(), false, {});
    for (const auto& e : entries)
      if (e.verb == "properties") return context_menu_choice(e.id, entries, paths);
    return sys::Result<ContextMenuChoice>(ContextMenuChoice{});
  };
  // Nobody answers yet: not accepted.
  EXPECT_EQ(properties({dir.win_path("a b.txt")}).error().code, sys::ERROR_NOT_SUPPORTED);

  FakeFileManager manager;
  ASSERT_TRUE(manager.ready());
  EXPECT_EQ(properties({dir.win_path("a b.txt")})->kind, ContextMenuChoice::Invoked);
  EXPECT_EQ(properties({dir.win_path("gone.txt")}).error().code, sys::ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(properties({dir.win_path("c.txt"), dir.win_path("a b.txt")}));
  // Two accepted calls give three addresses, in the order the paths were passed and with the space
  // percent-encoded. The missing file was refused before the manager was asked, so it doesn't
  // appear.
  EXPECT_EQ(manager.asked(), (std::vector<std::string>{"file://" + dir.host_path("a%20b.txt"),
                                                       "file://" + dir.host_path("c.txt"),
                                                       "file://" + dir.host_path("a%20b.txt")}));
}

}  // namespace
}  // namespace orv::shell
