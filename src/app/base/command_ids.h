// The ids of the commands, one constant each: the command table, the
// features that register a command and every caller name a command through
// these, so that a misspelt id doesn't build. The texts are stored as they
// are (hotkeys, toolbar layouts, user commands that run a built-in one) and
// must never change.
#pragma once
#include <string_view>

namespace orv::app::cmd {

// The commands of the table (base/command_table), offered to the user.
inline constexpr std::string_view kTree = "tree";
inline constexpr std::string_view kDual = "dual";
inline constexpr std::string_view kLayoutFlip = "layout.flip";
inline constexpr std::string_view kNavLock = "nav.lock";
inline constexpr std::string_view kStyles = "styles";
inline constexpr std::string_view kLayouts = "layouts";
inline constexpr std::string_view kFtp = "ftp";
inline constexpr std::string_view kPreviewBottom = "preview.bottom";
inline constexpr std::string_view kCopySpecial = "copy.special";
inline constexpr std::string_view kFtpLog = "ftp.log";
inline constexpr std::string_view kTerminalCmd = "terminal.cmd";
inline constexpr std::string_view kTerminalPs = "terminal.ps";
inline constexpr std::string_view kTerminalCmdAdmin = "terminal.cmd.admin";
inline constexpr std::string_view kTerminalPsAdmin = "terminal.ps.admin";
inline constexpr std::string_view kCustomProps = "custom.props";
inline constexpr std::string_view kAdmin = "admin";
inline constexpr std::string_view kUpdates = "updates";
inline constexpr std::string_view kAbout = "about";
inline constexpr std::string_view kAppMenu = "app.menu";
inline constexpr std::string_view kCopyOther = "copy.other";
inline constexpr std::string_view kMoveOther = "move.other";
inline constexpr std::string_view kFolderNew = "folder.new";
inline constexpr std::string_view kRename = "rename";
inline constexpr std::string_view kAttributes = "attributes";
inline constexpr std::string_view kWindowNew = "window.new";
inline constexpr std::string_view kView = "view";
inline constexpr std::string_view kFilter = "filter";
inline constexpr std::string_view kFind = "find";
inline constexpr std::string_view kSync = "sync";
inline constexpr std::string_view kDuplicates = "duplicates";
inline constexpr std::string_view kPrefs = "prefs";
inline constexpr std::string_view kPreview = "preview";
inline constexpr std::string_view kPeek = "peek";
inline constexpr std::string_view kBack = "back";
inline constexpr std::string_view kForward = "forward";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kGoto = "goto";
inline constexpr std::string_view kRefresh = "refresh";
inline constexpr std::string_view kTabNew = "tab.new";
inline constexpr std::string_view kTabClose = "tab.close";
inline constexpr std::string_view kSelectAll = "select.all";
inline constexpr std::string_view kSelectPattern = "select.pattern";
inline constexpr std::string_view kSelectInvert = "select.invert";
inline constexpr std::string_view kCopy = "copy";
inline constexpr std::string_view kCut = "cut";
inline constexpr std::string_view kPaste = "paste";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kWipe = "wipe";
inline constexpr std::string_view kUndo = "undo";
inline constexpr std::string_view kProperties = "properties";
inline constexpr std::string_view kMetadata = "metadata";
inline constexpr std::string_view kZip = "zip";
inline constexpr std::string_view kConvert = "convert";
inline constexpr std::string_view kLog = "log";
inline constexpr std::string_view kCollections = "collections";
inline constexpr std::string_view kTheme = "theme";
inline constexpr std::string_view kCustomize = "customize";
inline constexpr std::string_view kSearchBox = "search.box";
inline constexpr std::string_view kShowEverything = "show.everything";
inline constexpr std::string_view kHidden = "hidden";
inline constexpr std::string_view kWelcome = "welcome";
inline constexpr std::string_view kTip = "tip";
inline constexpr std::string_view kPalette = "palette";

// The ids the window's features run for each other: never offered.
inline constexpr std::string_view kExtractTo = "extract.to";
inline constexpr std::string_view kExtractArchive = "extract.archive";
inline constexpr std::string_view kArchiveAdd = "archive.add";
inline constexpr std::string_view kArchivePassword = "archive.password";
inline constexpr std::string_view kUndoMenu = "undo.menu";
inline constexpr std::string_view kRenameInline = "rename.inline";
inline constexpr std::string_view kRenameFolder = "rename.folder";
inline constexpr std::string_view kNewMenu = "new.menu";
inline constexpr std::string_view kTreePerDisplay = "tree.per_display";
inline constexpr std::string_view kDeletePermanent = "delete.permanent";
inline constexpr std::string_view kWipeItems = "wipe.items";
inline constexpr std::string_view kPathEdit = "path.edit";
inline constexpr std::string_view kDeleteItems = "delete.items";
inline constexpr std::string_view kDeleteFiles = "delete.files";
inline constexpr std::string_view kOpenFiles = "open.files";
inline constexpr std::string_view kFilterEdit = "filter.edit";
inline constexpr std::string_view kSelectFilter = "select.filter";
inline constexpr std::string_view kFindRule = "find.rule";
inline constexpr std::string_view kSyncRule = "sync.rule";
inline constexpr std::string_view kFormatDialog = "format.dialog";
inline constexpr std::string_view kCopyOptions = "copy.options";
inline constexpr std::string_view kListExport = "list.export";
inline constexpr std::string_view kFavoriteAdd = "favorite.add";
inline constexpr std::string_view kTreeFavorites = "tree.favorites";
inline constexpr std::string_view kFindName = "find.name";
inline constexpr std::string_view kSiteAdd = "site.add";
inline constexpr std::string_view kSiteFolderNew = "site.folder.new";
inline constexpr std::string_view kSiteFolderRename = "site.folder.rename";
inline constexpr std::string_view kCustomNew = "custom.new";
inline constexpr std::string_view kLanguageChanged = "language.changed";
inline constexpr std::string_view kLookReset = "look.reset";
inline constexpr std::string_view kSiteFolderDelete = "site.folder.delete";
inline constexpr std::string_view kSiteEdit = "site.edit";
inline constexpr std::string_view kSiteDelete = "site.delete";
inline constexpr std::string_view kItemMenuPath = "item.menu.path";
inline constexpr std::string_view kFolderSizes = "folder.sizes";
inline constexpr std::string_view kListCopyCsv = "list.copy.csv";
inline constexpr std::string_view kTabSwitcher = "tab.switcher";
inline constexpr std::string_view kTabSwitcherBack = "tab.switcher.back";
inline constexpr std::string_view kLabelMenu = "label.menu";
inline constexpr std::string_view kCollectionAdd = "collection.add";
inline constexpr std::string_view kLinkMenu = "link.menu";
inline constexpr std::string_view kCloudKeep = "cloud.keep";

}  // namespace orv::app::cmd
