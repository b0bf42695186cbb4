// Host names and the names a Windows path carries for them.
//
// A host name is any bytes but "/" and NUL. Above the platform layer every
// name is well-formed UTF-8 free of the characters a Windows path can't hold,
// so a host name is carried in a lossless form:
//   - a control character (1-31) or one of \ : * ? " < > | becomes the
//     private-use character U+F000 + its code (":" is U+F03A);
//   - a byte that starts no well-formed UTF-8 sequence becomes U+F000 + the
//     byte (0x80-0xFF: U+F080-U+F0FF);
//   - a character the host name already holds that is one of those private-use
//     codes is escaped: each byte of its UTF-8 form becomes U+F000 + the byte,
//     so that it comes back as those same bytes;
//   - everything else stays as it is.
// name_to_host undoes it exactly: each of those private-use codes gives its
// byte back, everything else stays. The map works per character, so a whole
// path maps as well as one name (separators stay as they are).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orv::sys {

// The name a Windows path carries for a host name (also a host path: "/"
// stays). Lossless: name_to_host(name_from_host(h)) == h for any bytes.
std::string name_from_host(std::string_view host_name);

// The exact host bytes of such a name (or of a path made of such names).
std::string name_to_host(std::string_view name);

// True when a host name is carried unchanged (no byte to map).
bool host_name_is_plain(std::string_view host_name);

// The text a user sees for a stored name, path or a text holding them: the
// real characters of the host name, with U+FFFD for each byte that is not
// UTF-8, and each path of this machine's drives in the host's form
// ("C:\\home\\me" is "/home/me", "D:\\x" is "/mnt/usb/x"). The one place a
// path becomes the text the window shows; for showing only: never turn it
// back into a name or a path (stored values and the file log's records keep
// the Windows form).
std::string display_name(std::string_view text);
// True when a carried name may hold one of the private-use codes.
bool may_hold_mapped_code(std::string_view name);
// True when display_name may change the text; when false, it gives the text
// back unchanged (texts above the platform layer are UTF-8): a quick test for
// callers that show many names.
bool display_may_differ(std::string_view text);

// A path step or the steps of a path as a user typed them, in the carried
// form: each character a Windows path can't hold but a host name can (a
// control character, : " < > |) becomes its private-use code, so that a
// name typed as it is shown reaches the same item. Separators, the wildcards
// * and ? and the codes already carried stay as they are.
std::string carried_from_typed(std::string_view typed);
// A name as a user typed it where a whole name is meant (a rename field, a
// new item's name): as carried_from_typed, the wildcards * and ? and a
// backslash too (characters of the name, never wildcards or separators).
std::string carried_name_from_typed(std::string_view typed);

// The longest host name, in bytes.
inline constexpr size_t kHostNameMax = 255;

// The one namer of temporary items: the host name of a temporary item
// beside the item `host_name`, "." and as much of the name as fits before
// ".orv-<tag>-<random hex>" within kHostNameMax bytes (a fresh name each call).
std::string host_temp_name(std::string_view host_name, std::string_view tag);
// The same for a name in the carried form.
std::string temp_name_beside(std::string_view name, std::string_view tag);

// The form of a host name stored in an archive entry, and back. Archives keep
// the host's own bytes (other tools extract the same names), but a backslash,
// which archives read as a separator, is stored as U+F05C; with
// `unicode_only` (formats whose names are Unicode: zip, 7z) a byte that is
// not UTF-8 is stored as its code U+F080-U+F0FF. Only those codes stand for
// bytes in a stored name; a host name that holds one of them has it escaped
// as name_from_host does. archive_name_to_host(archive_name_from_host(h, u)) == h.
std::string archive_name_from_host(std::string_view host_name, bool unicode_only);
std::string archive_name_to_host(std::string_view stored_name);

}  // namespace orv::sys
