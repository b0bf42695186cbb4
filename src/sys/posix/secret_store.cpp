#include "sys/secret_store.h"

#include <libsecret/secret.h>

#include "sys/shared_library.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

// libsecret, loaded at the first use of the keyring rather than at every
// start; its functions are null when it can't be loaded. GLib's object
// library comes with it (the items it gives are such objects).
#define ORV_LIBSECRET_FUNCTIONS(X)                                                                 \
  X(secret_service_search_sync) X(secret_item_get_attributes) X(secret_item_get_secret)            \
  X(secret_item_delete_sync) X(secret_value_get) X(secret_value_unref) X(secret_password_storev_sync) \
  X(secret_password_clearv_sync) X(g_object_unref)

struct Secret {
  ORV_LIBSECRET_FUNCTIONS(ORV_LIBRARY_MEMBER)
  std::string failure;  // why it couldn't be loaded
};

const Secret& secret_library() {
  static const Secret secret =
      load_library_table<Secret>("libsecret-1.so.0", [](void* library, Secret& table, std::string& failure) {
        ORV_LIBSECRET_FUNCTIONS(ORV_LIBRARY_TAKE)
      });
  return secret;
}

// No library, no keyring: the service's own "not supported".
Error missing_library() { return Error{ERROR_NOT_SUPPORTED, secret_library().failure}; }

const SecretSchema* schema() {
  static const SecretSchema s = {"org.orvanel.Password",
                                 SECRET_SCHEMA_NONE,
                                 {
                                     {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 },
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

// Attributes for a lookup by target name (and user name when given).
GHashTable* attributes(std::string_view target, std::optional<std::string_view> user = std::nullopt) {
  GHashTable* h = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_insert(h, g_strdup("target"), g_strndup(target.data(), target.size()));
  if (user) g_hash_table_insert(h, g_strdup("user"), g_strndup(user->data(), user->size()));
  return h;
}

Error error_of(GError* e) {
  // The service is missing or unreachable: nothing here can keep a secret.
  uint32_t code = ERROR_NOT_SUPPORTED;
  // GIO's error domain by its name (G_IO_ERROR is GIO's function for it).
  const GQuark io = g_quark_from_static_string("g-io-error-quark");
  if (e && e->domain == io && e->code == G_IO_ERROR_CANCELLED) code = ERROR_CANCELLED;
  if (e && e->domain == io && e->code == G_IO_ERROR_PERMISSION_DENIED) code = ERROR_ACCESS_DENIED;
  return Error{code, e ? e->message : ""};
}

// The items of the target name, with their secrets loaded.
GList* find_items(std::string_view target, GError** err) {
  GHashTable* attrs = attributes(target);
  GList* items = secret_library().secret_service_search_sync(
      nullptr, schema(), attrs, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr,
      err);
  g_hash_table_unref(attrs);
  return items;
}

std::string attribute_of(SecretItem* item, const char* name) {
  GHashTable* attrs = secret_library().secret_item_get_attributes(item);
  std::string v;
  if (attrs) {
    if (auto* s = static_cast<const char*>(g_hash_table_lookup(attrs, name))) v = s;
    g_hash_table_unref(attrs);
  }
  return v;
}

}  // namespace

std::optional<StoredSecret> read_secret(std::string_view target) {
  const Secret& lib = secret_library();
  if (!lib.failure.empty()) return std::nullopt;
  GError* err = nullptr;
  GList* items = find_items(target, &err);
  if (err) {
    g_error_free(err);
    return std::nullopt;
  }
  std::optional<StoredSecret> found;
  for (GList* l = items; l && !found; l = l->next) {
    auto* item = static_cast<SecretItem*>(l->data);
    SecretValue* value = lib.secret_item_get_secret(item);
    if (!value) continue;
    gsize len = 0;
    const gchar* data = lib.secret_value_get(value, &len);
    // A secret that another program stored as bytes that aren't UTF-8 still
    // reads, its bad bytes replaced.
    found = StoredSecret{attribute_of(item, "user"),
                            replace_invalid_utf8(std::string_view(data ? data : "", data ? len : 0))};
    lib.secret_value_unref(value);
  }
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(lib.g_object_unref));
  return found;
}

Status write_secret(std::string_view target, std::string_view user_name, std::string_view secret) {
  const Secret& lib = secret_library();
  if (!lib.failure.empty()) return std::unexpected(missing_library());
  GError* err = nullptr;
  GHashTable* attrs = attributes(target, user_name);
  std::string label(target);
  std::string password(secret);
  gboolean ok = lib.secret_password_storev_sync(schema(), attrs, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                password.c_str(), nullptr, &err);
  g_hash_table_unref(attrs);
  if (!ok) {
    Error e = error_of(err);
    if (err) g_error_free(err);
    return std::unexpected(e);
  }
  // One entry per target name: drop entries of the same target under another user.
  GList* items = find_items(target, &err);
  if (err) g_clear_error(&err);
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<SecretItem*>(l->data);
    if (attribute_of(item, "user") != user_name) lib.secret_item_delete_sync(item, nullptr, nullptr);
  }
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(lib.g_object_unref));
  return {};
}

Status delete_secret(std::string_view target) {
  const Secret& lib = secret_library();
  if (!lib.failure.empty()) return std::unexpected(missing_library());
  GHashTable* attrs = attributes(target);
  GError* err = nullptr;
  lib.secret_password_clearv_sync(schema(), attrs, nullptr, &err);
  g_hash_table_unref(attrs);
  if (err) {
    Error e = error_of(err);
    g_error_free(err);
    return std::unexpected(e);
  }
  return {};
}

}  // namespace orv::sys
