// The UI's enumerations, one numbering each, as QML sees them
// (ButtonStyle.Accent, CheckState.Mixed, ...). Properties carry them as int.
#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

#define ORV_UI_ENUM_HOLDER(Name) \
  Q_GADGET \
  QML_ELEMENT \
  QML_UNCREATABLE("an enumeration")

class ButtonStyle {
  ORV_UI_ENUM_HOLDER(ButtonStyle)
 public:
  enum Value { Standard = 0, Accent = 1, Subtle = 2, Danger = 3 };
  Q_ENUM(Value)
};

class CheckState {
  ORV_UI_ENUM_HOLDER(CheckState)
 public:
  enum Value { Unchecked = 0, Checked = 1, Mixed = 2 };
  Q_ENUM(Value)
};

class NoticeKind {
  ORV_UI_ENUM_HOLDER(NoticeKind)
 public:
  enum Value { Info = 0, Success = 1, Warning = 2, Error = 3 };
  Q_ENUM(Value)
};

class ConflictChoice {
  ORV_UI_ENUM_HOLDER(ConflictChoice)
 public:
  enum Value { Replace = 0, KeepBoth = 1, RenameExisting = 2, KeepNewer = 3, Skip = 4,
               SkipIdentical = 5, Resume = 6, Stop = 7 };
  Q_ENUM(Value)
};

class FolderPlacement {
  ORV_UI_ENUM_HOLDER(FolderPlacement)
 public:
  enum Value { First = 0, Last = 1, Mixed = 2 };
  Q_ENUM(Value)
};

class ViewMode {
  ORV_UI_ENUM_HOLDER(ViewMode)
 public:
  enum Value { Details = 0, List = 1, SmallIcons = 2, LargeIcons = 3, Tiles = 4, Thumbnails = 5 };
  Q_ENUM(Value)
};

class GroupBy {
  ORV_UI_ENUM_HOLDER(GroupBy)
 public:
  enum Value { Name = 0, Type = 1, Size = 2, Modified = 3, Created = 4, Extension = 5,
               Attributes = 6, Location = 7, Property = 8 };
  Q_ENUM(Value)
};

class GroupOrder {
  ORV_UI_ENUM_HOLDER(GroupOrder)
 public:
  enum Value { ByHeading = 0, MostFirst = 1, FewestFirst = 2 };
  Q_ENUM(Value)
};

class SortDirection {
  ORV_UI_ENUM_HOLDER(SortDirection)
 public:
  enum Value { None = 0, Ascending = 1, Descending = 2 };
  Q_ENUM(Value)
};

class ListingState {
  ORV_UI_ENUM_HOLDER(ListingState)
 public:
  enum Value { Shown = 0, Loading = 1, Empty = 2, Failed = 3 };
  Q_ENUM(Value)
};

class RenameMode {
  ORV_UI_ENUM_HOLDER(RenameMode)
 public:
  enum Value { Wildcards = 0, FindReplace = 1, RegularExpression = 2, RegexFindReplace = 3 };
  Q_ENUM(Value)
};

class CaseChange {
  ORV_UI_ENUM_HOLDER(CaseChange)
 public:
  enum Value { Keep = 0, Lower = 1, Upper = 2, Title = 3, Sentence = 4, LowerExtension = 5,
               UpperExtension = 6 };
  Q_ENUM(Value)
};

class SyncAction {
  ORV_UI_ENUM_HOLDER(SyncAction)
 public:
  enum Value { Same = 0, CopyRight = 1, CopyLeft = 2, DeleteRight = 3, Conflict = 4 };
  Q_ENUM(Value)
};

class DupeMatch {
  ORV_UI_ENUM_HOLDER(DupeMatch)
 public:
  enum Value { Name = 0, NameAndSize = 1, Size = 2, Contents = 3 };
  Q_ENUM(Value)
};

class KeepRule {
  ORV_UI_ENUM_HOLDER(KeepRule)
 public:
  enum Value { Newest = 0, Oldest = 1, First = 2, ShortestPath = 3 };
  Q_ENUM(Value)
};

class FilterPurpose {
  ORV_UI_ENUM_HOLDER(FilterPurpose)
 public:
  enum Value { Find = 0, Synchronize = 1, Select = 2 };
  Q_ENUM(Value)
};

class HotkeyScope {
  ORV_UI_ENUM_HOLDER(HotkeyScope)
 public:
  enum Value { FileList = 0, FolderTree = 1, PictureViewer = 2, Anywhere = 3 };
  Q_ENUM(Value)
};

class BarPolicy {
  ORV_UI_ENUM_HOLDER(BarPolicy)
 public:
  enum Value { AsNeeded = 0, AlwaysOff = 1, AlwaysOn = 2 };
  Q_ENUM(Value)
};

#undef ORV_UI_ENUM_HOLDER

}  // namespace orv::ui
