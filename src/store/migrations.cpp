// The schema's migrations, in order: script n brings user_version from n - 1 to n.
// Never edit a script once released; add a new one.
#include "store/migrations.h"

namespace orv::store {

// Holds the whole schema as SQL text, one script per element, so a new database and an older one
// reach the same layout by running the scripts they still lack, in array order. Script n sits at
// index n - 1, and later scripts build on the tables, rows and index names that earlier ones leave
// behind. Script 1 lays down the base tables; later ones add tables, rebuild undo_entries and jobs
// where a column or CHECK had to change, and fill the tips table with rows. The array's length is
// kSchemaVersion, so that constant and the list have to grow together.
const std::array<std::string_view, kSchemaVersion> MIGRATIONS = {
    // 1
    R"sql(CREATE TABLE settings (
  key TEXT NOT NULL PRIMARY KEY,
  value TEXT NOT NULL CHECK (json_valid(value)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT, WITHOUT ROWID;
CREATE TABLE layouts (
  id TEXT NOT NULL PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('user', 'default_window', 'last_session')),
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  options TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(options)),
  snapshot TEXT NOT NULL CHECK (json_valid(snapshot)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE UNIQUE INDEX layouts_one_special ON layouts (kind) WHERE kind IN ('default_window', 'last_session');
CREATE UNIQUE INDEX layouts_user_name ON layouts (name COLLATE NOCASE) WHERE kind = 'user';
CREATE INDEX layouts_order ON layouts (kind, sort_order);
CREATE TABLE favorites (
  id TEXT NOT NULL PRIMARY KEY,
  parent_id TEXT REFERENCES favorites (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  path TEXT,
  sort_order INTEGER NOT NULL,
  hotkey TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE INDEX favorites_parent ON favorites (parent_id, sort_order);
CREATE TABLE folder_visits (
  id INTEGER PRIMARY KEY,
  path_key TEXT NOT NULL UNIQUE,
  path TEXT NOT NULL,
  first_at INTEGER NOT NULL,
  last_at INTEGER NOT NULL,
  visit_count INTEGER NOT NULL DEFAULT 1 CHECK (visit_count > 0),
  score REAL NOT NULL DEFAULT 0 CHECK (score >= 0),
  hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE INDEX folder_visits_recent ON folder_visits (last_at DESC);
CREATE INDEX folder_visits_frequent ON folder_visits (score DESC) WHERE hidden = 0;
CREATE TABLE aliases (
  name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE
    CHECK (length(name) BETWEEN 1 AND 64 AND name NOT GLOB '*[^A-Za-z0-9_-]*'),
  target TEXT NOT NULL,
  builtin INTEGER NOT NULL DEFAULT 0 CHECK (builtin IN (0, 1)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT, WITHOUT ROWID;
CREATE TABLE folder_formats (
  id TEXT NOT NULL PRIMARY KEY,
  scope TEXT NOT NULL CHECK (scope IN ('path', 'path_pattern', 'automatic', 'content_type', 'folder_type', 'favorite', 'user_default')),
  pattern TEXT,
  pattern_kind TEXT CHECK (pattern_kind IN ('wildcard', 'regex')),
  name TEXT,
  include_subfolders INTEGER NOT NULL DEFAULT 0 CHECK (include_subfolders IN (0, 1)),
  enabled INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
  locked INTEGER NOT NULL DEFAULT 0 CHECK (locked IN (0, 1)),
  sort_order INTEGER NOT NULL DEFAULT 0,
  sections TEXT NOT NULL CHECK (json_valid(sections)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK ((pattern IS NULL) = (scope IN ('user_default', 'favorite'))),
  CHECK ((pattern_kind IS NOT NULL) = (scope = 'path_pattern')),
  CHECK ((name IS NOT NULL) = (scope = 'favorite'))
) STRICT;
CREATE UNIQUE INDEX folder_formats_key ON folder_formats (scope, coalesce(pattern, ''), coalesce(name, ''));
CREATE INDEX folder_formats_lookup ON folder_formats (scope, sort_order) WHERE enabled = 1;
CREATE TABLE filters (
  id TEXT NOT NULL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  clauses TEXT NOT NULL CHECK (json_valid(clauses)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE TABLE jobs (
  id TEXT NOT NULL PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('copy', 'move', 'recycle', 'delete', 'secure_delete', 'rename', 'create_folder', 'extract', 'archive', 'attributes', 'metadata', 'sync', 'link', 'image_convert')),
  state TEXT NOT NULL CHECK (state IN ('queued', 'counting', 'running', 'paused', 'waiting_user', 'failed', 'aborted', 'done')),
  queue_key TEXT NOT NULL,
  spec TEXT NOT NULL CHECK (json_valid(spec)),
  elevated INTEGER NOT NULL DEFAULT 0 CHECK (elevated IN (0, 1)),
  files_total INTEGER CHECK (files_total >= 0),
  bytes_total INTEGER CHECK (bytes_total >= 0),
  files_done INTEGER NOT NULL DEFAULT 0 CHECK (files_done >= 0),
  bytes_done INTEGER NOT NULL DEFAULT 0 CHECK (bytes_done >= 0),
  error TEXT,
  started_at INTEGER,
  finished_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK ((finished_at IS NOT NULL) = (state IN ('failed', 'aborted', 'done')))
) STRICT;
CREATE INDEX jobs_active ON jobs (queue_key, created_at) WHERE state NOT IN ('failed', 'aborted', 'done');
CREATE INDEX jobs_recent ON jobs (created_at DESC);
CREATE TABLE undo_entries (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL CHECK (action IN ('copy', 'move', 'rename', 'create_folder', 'recycle', 'attributes', 'metadata', 'extract')),
  items TEXT NOT NULL CHECK (json_valid(items)),
  state TEXT NOT NULL DEFAULT 'done' CHECK (state IN ('done', 'undone', 'expired')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE INDEX undo_entries_stack ON undo_entries (created_at DESC) WHERE state = 'done';
CREATE INDEX undo_entries_job ON undo_entries (job_id);
CREATE TABLE file_log (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL,
  path TEXT NOT NULL,
  dest TEXT,
  result TEXT NOT NULL CHECK (result IN ('ok', 'skipped', 'failed')),
  detail TEXT,
  created_at INTEGER NOT NULL
) STRICT;
CREATE INDEX file_log_recent ON file_log (created_at DESC);
CREATE INDEX file_log_action ON file_log (action, created_at DESC);
CREATE INDEX file_log_job ON file_log (job_id);
CREATE TABLE rename_presets (
  id TEXT NOT NULL PRIMARY KEY,
  group_name TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  favorite INTEGER NOT NULL DEFAULT 0 CHECK (favorite IN (0, 1)),
  spec TEXT NOT NULL CHECK (json_valid(spec)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (group_name, name)
) STRICT;
CREATE TABLE rename_history (
  id INTEGER PRIMARY KEY,
  spec TEXT NOT NULL CHECK (json_valid(spec)),
  created_at INTEGER NOT NULL
) STRICT;
CREATE TRIGGER rename_history_keep_10 AFTER INSERT ON rename_history
BEGIN
  DELETE FROM rename_history WHERE id NOT IN (SELECT id FROM rename_history ORDER BY id DESC LIMIT 10);
END;
CREATE TABLE tool_presets (
  id TEXT NOT NULL PRIMARY KEY,
  tool TEXT NOT NULL CHECK (tool IN ('find', 'sync', 'duplicates', 'archive', 'print_export', 'image_convert')),
  name TEXT NOT NULL,
  spec TEXT NOT NULL CHECK (json_valid(spec)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (tool, name)
) STRICT;
CREATE INDEX tool_presets_tool ON tool_presets (tool, name);)sql",
    // 2
    R"sql(CREATE TABLE undo_entries_new (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL CHECK (action IN ('copy', 'move', 'rename', 'create_folder', 'recycle', 'attributes', 'metadata', 'extract', 'zip', 'sync')),
  items TEXT NOT NULL CHECK (json_valid(items)),
  state TEXT NOT NULL DEFAULT 'done' CHECK (state IN ('done', 'undone', 'expired')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
INSERT INTO undo_entries_new (id, job_id, action, items, state, created_at, updated_at)
  SELECT id, job_id, action, items, state, created_at, updated_at FROM undo_entries;
DROP TABLE undo_entries;
ALTER TABLE undo_entries_new RENAME TO undo_entries;
CREATE INDEX undo_entries_stack ON undo_entries (created_at DESC) WHERE state = 'done';
CREATE INDEX undo_entries_job ON undo_entries (job_id);)sql",
    // 3
    R"sql(CREATE TABLE tab_groups (
  id TEXT NOT NULL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (length(name) BETWEEN 1 AND 80),
  tabs TEXT NOT NULL CHECK (json_valid(tabs)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;)sql",
    // 4
    R"sql(CREATE TABLE collections (
  id TEXT NOT NULL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (length(name) BETWEEN 1 AND 80),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE TABLE collection_items (
  collection_id TEXT NOT NULL REFERENCES collections (id) ON DELETE CASCADE,
  path TEXT NOT NULL,
  added_at INTEGER NOT NULL,
  PRIMARY KEY (collection_id, path)
) STRICT;
CREATE INDEX collection_items_path ON collection_items (path);)sql",
    // 5
    R"sql(CREATE TABLE undo_entries_new (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL CHECK (action IN ('copy', 'move', 'rename', 'create_folder', 'recycle', 'attributes', 'metadata', 'extract', 'zip', 'sync', 'convert', 'label')),
  items TEXT NOT NULL CHECK (json_valid(items)),
  state TEXT NOT NULL DEFAULT 'done' CHECK (state IN ('done', 'undone', 'expired')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
INSERT INTO undo_entries_new (id, job_id, action, items, state, created_at, updated_at)
  SELECT id, job_id, action, items, state, created_at, updated_at FROM undo_entries;
DROP TABLE undo_entries;
ALTER TABLE undo_entries_new RENAME TO undo_entries;
CREATE INDEX undo_entries_stack ON undo_entries (created_at DESC) WHERE state = 'done';
CREATE INDEX undo_entries_job ON undo_entries (job_id);
CREATE TABLE labels (
  id TEXT NOT NULL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE CHECK (length(name) BETWEEN 1 AND 40),
  color TEXT NOT NULL CHECK (length(color) = 7 AND color GLOB '#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]'),
  bold INTEGER NOT NULL DEFAULT 0 CHECK (bold IN (0, 1)),
  position INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE TABLE label_assignments (
  path TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  label_id TEXT NOT NULL REFERENCES labels (id) ON DELETE CASCADE,
  assigned_at INTEGER NOT NULL
) STRICT;
CREATE INDEX label_assignments_label ON label_assignments (label_id);)sql",
    // 6
    R"sql(CREATE TABLE undo_entries_new (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL CHECK (action IN ('copy', 'move', 'rename', 'create_folder', 'recycle', 'attributes', 'metadata', 'extract', 'zip', 'sync', 'convert', 'label', 'link')),
  items TEXT NOT NULL CHECK (json_valid(items)),
  state TEXT NOT NULL DEFAULT 'done' CHECK (state IN ('done', 'undone', 'expired')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
INSERT INTO undo_entries_new (id, job_id, action, items, state, created_at, updated_at)
  SELECT id, job_id, action, items, state, created_at, updated_at FROM undo_entries;
DROP TABLE undo_entries;
ALTER TABLE undo_entries_new RENAME TO undo_entries;
CREATE INDEX undo_entries_stack ON undo_entries (created_at DESC) WHERE state = 'done';
CREATE INDEX undo_entries_job ON undo_entries (job_id);)sql",
    // 7
    R"sql(CREATE TABLE ftp_folders (
  id TEXT NOT NULL PRIMARY KEY,
  parent_id TEXT REFERENCES ftp_folders (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
CREATE INDEX ftp_folders_parent ON ftp_folders (parent_id, sort_order);
CREATE TABLE ftp_sites (
  id TEXT NOT NULL PRIMARY KEY,
  folder_id TEXT REFERENCES ftp_folders (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  comment TEXT,
  protocol TEXT NOT NULL CHECK (protocol IN ('ftp', 'ftps_explicit', 'ftps_implicit', 'sftp')),
  host TEXT NOT NULL,
  port INTEGER NOT NULL CHECK (port BETWEEN 1 AND 65535),
  username TEXT,
  auth TEXT NOT NULL CHECK (auth IN ('anonymous', 'password', 'ask', 'key', 'agent')),
  key_path TEXT,
  initial_dir TEXT,
  passive TEXT NOT NULL DEFAULT 'inherit' CHECK (passive IN ('on', 'off', 'inherit')),
  server_tz TEXT,
  overrides TEXT NOT NULL DEFAULT '{}' CHECK (json_valid(overrides)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK ((key_path IS NOT NULL) = (auth = 'key')),
  CHECK (auth NOT IN ('key', 'agent') OR protocol = 'sftp')
) STRICT;
CREATE INDEX ftp_sites_folder ON ftp_sites (folder_id);
CREATE UNIQUE INDEX ftp_sites_name ON ftp_sites (coalesce(folder_id, ''), name COLLATE NOCASE);
CREATE TABLE ftp_known_hosts (
  id INTEGER PRIMARY KEY,
  host TEXT NOT NULL COLLATE NOCASE,
  port INTEGER NOT NULL CHECK (port BETWEEN 1 AND 65535),
  key_type TEXT NOT NULL,
  fingerprint_sha256 TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (host, port, key_type)
) STRICT;)sql",
    // 8
    R"sql(CREATE TABLE tips (
  id INTEGER PRIMARY KEY,
  text TEXT NOT NULL,
  added_in TEXT NOT NULL
) STRICT;
INSERT INTO tips (id, text, added_in) VALUES (1, 'Ctrl+Shift+P finds any command, setting, folder or open tab: type a few letters of its name and press Enter.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (2, 'F6 puts a second folder beside this one, and Ctrl+F6 stacks the two instead.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (3, 'Ctrl+Shift+C copies what''s selected to the other display, and Ctrl+Shift+M moves it there.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (4, 'Right-click Copy to other for options: copy only some names, only newer files, or keep the dates and attributes.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (5, 'Ctrl+Z undoes the last copy, move, rename or delete. Deleted files come back from the Recycle Bin.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (6, 'Shift+F2 renames many files at once, with a preview of every new name before anything changes.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (7, 'Press * to filter the folder by name. Shift+F5 picks which kinds of file to show.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (8, 'Type a path, or an alias such as /downloads, straight into a display to go there.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (9, 'Ctrl+Shift+T brings back the last tab you closed, and a tab''s menu lists the last 20.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (10, 'Drag the bar between the two displays to give one more room. Double-click it for half each.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (11, 'Lock a tab from its menu to keep it on its folder: going somewhere else from it opens a new tab.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (12, 'Ctrl+D adds the folder you''re in to the favorites bar.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (13, 'Space gives a quick peek at the item in focus, and Alt+P opens the preview pane beside the files.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (14, 'Synchronize (Ctrl+Shift+S) compares two folders and lists what will change before anything does.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (15, 'Find duplicates compares files by what''s in them, not just by their names.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (16, 'Zip, 7z and tar files open like folders: double-click one to look inside, and copy out what you need.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (17, 'Type an sftp:// or ftp:// address into a display to browse a server like a folder.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (18, 'Hold Ctrl and turn the mouse wheel to make thumbnails bigger or smaller, or to step through the views.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (19, 'Ctrl+Tab switches tabs, most recent first. Keep Ctrl down and press Tab again to go further back.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (20, 'Window styles, on the toolbar, set up the displays, the tree, the preview and the view in one go. You can save your own.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (21, 'Right-click the toolbar and choose Customize to drag commands onto it, or off it.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (22, 'Any command can have keys of its own: Customize, then Hotkeys.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (23, 'View, then Calculate folder sizes, fills in the Size column for folders.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (24, 'Right-click a file or folder and choose Label to give it a colour that stands out.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (25, 'Flat view lists the files in every subfolder in one list, with where each one is.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (26, 'Rest the pointer on an item to see its details. On a folder, its size is worked out.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (27, 'Rest the pointer on a toolbar button to see what it does, and its keys.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (28, 'Folders and files can open in Orvanel instead of File Explorer: Preferences, then Startup.', '0.1.0');)sql",
    // 9
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (29, 'Ctrl+Shift+F opens the filter bar, and closes it again.', '0.1.0');)sql",
    // 10
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (30, 'Drag the bar on the preview pane''s left edge to make it wider or narrower. Double-click it for the usual width.', '0.1.0');)sql",
    // 11
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (31, 'Your FTP and SFTP sites are in the folder tree, under FTP below Network. Click a site to open its server; its arrow lists the server''s folders.', '0.1.0');)sql",
    // 12
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (32, 'Backspace goes back to the folder you were in before. To make it go up to the folder above instead, see Preferences > Navigation.', '0.1.0');)sql",
    // 13
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (33, 'The menu button (three lines) at the end of the toolbar has New: a folder, a text document or any kind of file Windows offers, named for you to type over.', '0.1.0');)sql",
    // 14
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (34, 'Every toolbar command is in the menu bar too, with its keys: File, Edit, View, Go, Tools and Help. View > Menu bar hides the bar when you want the room.', '0.1.0');)sql",
    // 15
    R"sql(UPDATE tips SET text = 'File > New makes a folder, a text document or any kind of file Windows offers, named for you to type over.' WHERE text LIKE 'The menu button (three lines) at the end of the toolbar has New:%';
UPDATE tips SET text = 'Every toolbar command is in the menu bar too, with its keys: File, Edit, View, Go, Tools and Help.' WHERE text LIKE 'Every toolbar command is in the menu bar too,%View > Menu bar hides the bar%';
INSERT INTO tips (id, text, added_in) VALUES (35, 'View > Toolbars shows or hides each toolbar and the favorites bar. Right-click a toolbar for the same list.', '0.1.0');)sql",
    // 16
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (36, 'Right-click a column heading, then More columns: over a hundred more, by heading, from a photo''s camera and lens to a file''s SHA-256, its size on disk or how long ago it changed.', '0.1.0');)sql",
    // 17
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (37, 'Alt plus a menu''s underlined letter opens it (Alt+F for File), and F10 opens File. Left and Right walk from one menu to the next.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (38, 'Right-click FTP in the folder tree to add a site, connect to a server without keeping it, or make a folder for sites; sites and folders have menus of their own.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (39, 'Group by any extra column you show, such as Camera model or Name length: View > Group by lists them. The same menu puts the groups with the most items first.', '0.1.0');)sql",
    // 18
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (40, 'View > FTP log shows what Orvanel and a server say to each other, as it happens: each listing, copy and error.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (41, 'While a display shows an FTP or SFTP server, Orvanel keeps the connection open, so the server doesn''t drop it. Preferences > Servers says how often, or turns it off.', '0.1.0');)sql",
    // 19
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (42, 'Tools > Command prompt here (or PowerShell here) opens one in the selected folder, or the one shown; the "as administrator" ones open it with full rights.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (43, 'Tools > Run as administrator starts Orvanel again with full rights, for 5, 15 or 60 minutes, then goes back to normal by itself. A red banner says so all along.', '0.1.0');)sql",
    // 20
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (44, 'The preview pane can sit under the displays instead of beside them: the button at its top right, or View > Preview pane at the bottom. Drag its top edge to make it taller.', '0.1.0');)sql",
    // 21
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (45, 'Find reads a name as words, like a web search: invoice +2024 -draft finds invoices from 2024 that aren''t drafts. Examples beside the Name field fill in common ones.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (46, 'Find can look inside zip, 7z and rar files, leave whole folders out, and find sizes or dates between two.', '0.1.0');
INSERT INTO tips (id, text, added_in) VALUES (47, 'A filter can test any column: bit rate, resolution, a checksum. In the filter''s What to test, pick a heading, then the column.', '0.1.0');)sql",
    // 22
    R"sql(CREATE TABLE custom_values (
  path_key TEXT NOT NULL PRIMARY KEY,
  value BLOB NOT NULL
) STRICT;
INSERT INTO tips (id, text, added_in) VALUES (48, 'Make properties of your own (Tools > Your own properties): a client, a status, hours. Fill them in on the Details page; show them as columns, under Your own; find files by them.', '0.1.0');)sql",
    // 23
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (49, 'Tap Alt on its own, then a menu''s letter (or the arrows and Enter). In an open menu, each entry''s underlined letter picks it.', '0.1.0');)sql",
    // 24
    R"sql(UPDATE tips SET text = 'Make custom properties (Tools > Custom properties): a client, a status, hours. Fill them in on the Details tab of the preview pane (Alt+P); show them as columns, under Custom; find files by them.' WHERE text LIKE 'Make properties of your own%';)sql",
    // 25
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (50, 'View > Toolbars hides the tab bar and the address bar too, for more room. Hidden, Ctrl+Tab still goes from tab to tab and Ctrl+L still types a path.', '0.1.0');)sql",
    // 26
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (51, 'Right-click the favorites bar to hide it or the drives on it, or any toolbar. The folder tree can list your favorites too: its title bar''s What the tree shows > Favorites.', '0.1.0');)sql",
    // 27
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (52, 'Edit > Copy special copies what''s selected as paths, names, CSV, their text or their meta data. Right-click a crumb in the address bar to copy its path or name; File > Meta data shows everything a file holds about itself.', '0.1.0');)sql",
    // 28
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (53, 'The filter keeps the patterns with * or ? you use: the arrow beside it, or F4 in it, lists them to pick again.', '0.1.0');)sql",
    // 29
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (54, 'File > Wipe permanently, next to Delete, overwrites what''s selected before deleting it, so no program can bring it back. It always asks first.', '0.1.0');)sql",
    // 30
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (55, 'Help > Check for updates looks for a newer Orvanel. Update now downloads it and checks it''s genuine; Restart now installs it and brings your windows and tabs back.', '0.1.0');)sql",
    // 31
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (56, 'With PowerToys installed, Space opens Peek on what''s selected, the preview pane uses PowerToys'' Markdown, code, SVG and PDF previewers, File > New lists your New+ templates and a .reg file''s right-click opens Registry Preview. Preferences > Tools > PowerToys turns each one off.', '0.1.0');)sql",
    // 32
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (57, 'Go > Go to path… (Ctrl+G) opens any folder you type or paste, and a file''s path opens its folder with the file selected. A crumb''s right-click starts it from that folder.', '0.1.0');)sql",
    // 33
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (58, 'Tab goes from one display to the other, then into the folder tree; the arrow keys and Enter work there. Shift+Tab goes the other way: from the first display, straight to the tree.', '0.1.0');)sql",
    // 34
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (59, 'In Quick peek (Space), Page Up and Page Down show the previous and next file, the arrow keys scroll, and + and − zoom a picture.', '0.1.0');)sql",
    // 35
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (60, 'Icons show the marks other programs add, as File Explorer does: TortoiseGit''s status on a repository''s folders, OneDrive''s, a shortcut''s arrow. F5 asks for them again; Preferences > Navigation > Items turns them off.', '0.1.0');)sql",
    // 36
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (61, 'Drag the bar at the folder tree''s right edge to make it wider or narrower; double-click it for the width it came with. Long folder names scroll across.', '0.1.0');)sql",
    // 37
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (62, 'Orvanel speaks seven languages. Tools > Language picks yours; a restart puts it in place, with your windows and tabs as they were.', '0.1.0');)sql",
    // 38
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (63, 'F5 reads the folder tree''s open folders again too, for changes made outside Orvanel. Folders you delete, move or make in Orvanel leave or join the tree as it happens.', '0.1.0');)sql",
    // 39
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (64, 'Have Everything, the free search tool from voidtools, running? Find asks it by name and answers in a moment, even for a whole drive. Settings > Find turns it off.', '0.1.0');)sql",
    // 40
    R"sql(INSERT INTO tips (id, text, added_in) VALUES (65, 'Settings > Tools suggests two free tools that make Orvanel better when they''re missing: Everything for searching whole drives in a moment, and Microsoft PowerToys for Peek and more previews. Each comes from its maker''s own page.', '0.1.0');)sql",
    // 41: a job's settings move to a table of their own, written once, so that
    // the updates of its state and counters don't rewrite them (run with the
    // foreign keys off: dropping the old table must not touch the rows that
    // name a job).
    R"sql(CREATE TABLE job_settings (
  job_id TEXT NOT NULL PRIMARY KEY REFERENCES jobs (id) ON DELETE CASCADE,
  settings TEXT NOT NULL CHECK (json_valid(settings))
) STRICT;
INSERT INTO job_settings (job_id, settings) SELECT id, spec FROM jobs;
CREATE TABLE jobs_new (
  id TEXT NOT NULL PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('copy', 'move', 'recycle', 'delete', 'secure_delete', 'rename', 'create_folder', 'extract', 'archive', 'attributes', 'metadata', 'sync', 'link', 'image_convert')),
  state TEXT NOT NULL CHECK (state IN ('queued', 'counting', 'running', 'paused', 'waiting_user', 'failed', 'aborted', 'done')),
  queue_key TEXT NOT NULL,
  elevated INTEGER NOT NULL DEFAULT 0 CHECK (elevated IN (0, 1)),
  files_total INTEGER CHECK (files_total >= 0),
  bytes_total INTEGER CHECK (bytes_total >= 0),
  files_done INTEGER NOT NULL DEFAULT 0 CHECK (files_done >= 0),
  bytes_done INTEGER NOT NULL DEFAULT 0 CHECK (bytes_done >= 0),
  error TEXT,
  started_at INTEGER,
  finished_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  CHECK ((finished_at IS NOT NULL) = (state IN ('failed', 'aborted', 'done')))
) STRICT;
INSERT INTO jobs_new (id, kind, state, queue_key, elevated, files_total, bytes_total, files_done, bytes_done, error,
                      started_at, finished_at, created_at, updated_at)
  SELECT id, kind, state, queue_key, elevated, files_total, bytes_total, files_done, bytes_done, error,
         started_at, finished_at, created_at, updated_at FROM jobs;
DROP TABLE jobs;
ALTER TABLE jobs_new RENAME TO jobs;
CREATE INDEX jobs_active ON jobs (queue_key, created_at) WHERE state NOT IN ('failed', 'aborted', 'done');
CREATE INDEX jobs_recent ON jobs (created_at DESC);)sql",
    // 42: a large undo entry is written in parts while its job runs: the entry
    // waits as "pending" (never listed) until the job's end makes it "done".
    R"sql(CREATE TABLE undo_entries_new (
  id INTEGER PRIMARY KEY,
  job_id TEXT REFERENCES jobs (id) ON DELETE SET NULL,
  action TEXT NOT NULL CHECK (action IN ('copy', 'move', 'rename', 'create_folder', 'recycle', 'attributes', 'metadata', 'extract', 'zip', 'sync', 'convert', 'label', 'link')),
  items TEXT NOT NULL CHECK (json_valid(items)),
  state TEXT NOT NULL DEFAULT 'done' CHECK (state IN ('pending', 'done', 'undone', 'expired')),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
) STRICT;
INSERT INTO undo_entries_new (id, job_id, action, items, state, created_at, updated_at)
  SELECT id, job_id, action, items, state, created_at, updated_at FROM undo_entries;
DROP TABLE undo_entries;
ALTER TABLE undo_entries_new RENAME TO undo_entries;
CREATE INDEX undo_entries_stack ON undo_entries (created_at DESC) WHERE state = 'done';
CREATE INDEX undo_entries_job ON undo_entries (job_id);
CREATE TABLE undo_parts (
  entry_id INTEGER NOT NULL REFERENCES undo_entries (id) ON DELETE CASCADE,
  part INTEGER NOT NULL,
  member TEXT NOT NULL,
  items TEXT NOT NULL CHECK (json_valid(items)),
  PRIMARY KEY (entry_id, part)
) STRICT;)sql",
};

}  // namespace orv::store
