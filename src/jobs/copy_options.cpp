#include "jobs/copy_options.h"

#include "core/filter.h"
#include "jobs/item_steps.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/fs_walk.h"
#include "sys/item_settings.h"

namespace orv::jobs {

bool copy_options_are_default(const records::CopyOptions& o) {
  return o.only.empty() && o.update == records::CopyUpdate::Ask && !o.keep_created && o.attributes && !o.security &&
         o.streams;
}

bool only_filter_passes(const records::CopyOptions& options, std::string_view name) {
  if (options.only.empty()) return true;
  auto patterns = core::split_on_semicolons(options.only);
  return patterns.empty() || core::any_wildcard_matches(patterns, name);
}

void apply_copy_options(std::string_view source, std::string_view destination, const records::CopyOptions& o,
                        const sys::ItemIn* in) {
  if (!o.attributes || o.keep_created) {
    AttrChange change;
    change.clear = o.attributes ? 0 : 0x7;
    if (o.keep_created)
      if (auto fi = sys::file_info(source, true); fi && fi->created_ms >= 0) change.created = fi->created_ms;
    auto set = [&] {
      if (!in) return set_item_attributes(destination, change);
      auto known = sys::file_info_in(*in);
      if (!known) return StepResult(std::unexpected(std::string()));
      return set_item_attributes_in(*in, change, *known);
    };
    // A creation time the file system can't take must not cost the attributes.
    if (!set() && change.created) {
      change.created.reset();
      (void)set();
    }
  }
  if (o.security) (void)(in ? sys::copy_security_in(source, *in) : sys::copy_security(source, destination));
  if (!o.streams) {
    if (in)
      (void)sys::delete_streams_in(*in);
    else
      for (const auto& name : list_alternate_streams(destination)) (void)sys::delete_stream(destination, name);
  }
}

std::vector<std::string> list_alternate_streams(std::string_view path) {
  return sys::list_streams(path).value_or(std::vector<std::string>{});
}

}  // namespace orv::jobs
