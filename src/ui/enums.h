// The UI's enumerations, one numbering each, as QML sees them
// (ButtonStyle.Accent, CheckState.Mixed, ...). Properties carry them as int.
#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

namespace ButtonStyle {
Q_NAMESPACE
QML_ELEMENT
enum Value { Standard = 0, Accent = 1, Subtle = 2, Danger = 3 };
Q_ENUM_NS(Value)
}  // namespace ButtonStyle

namespace CheckState {
Q_NAMESPACE
QML_ELEMENT
enum Value { Unchecked = 0, Checked = 1, Mixed = 2 };
Q_ENUM_NS(Value)
}  // namespace CheckState

namespace NoticeKind {
Q_NAMESPACE
QML_ELEMENT
enum Value { Info = 0, Success = 1, Warning = 2, Error = 3 };
Q_ENUM_NS(Value)
}  // namespace NoticeKind

// The job engine reads these numbers as its own choices (jobs::ConflictChoice,
// tied value by value where the window hands an answer on).
namespace ConflictChoice {
Q_NAMESPACE
QML_ELEMENT
enum Value { Replace = 0, KeepBoth = 1, RenameExisting = 2, KeepNewer = 3, Skip = 4,
               SkipIdentical = 5, Resume = 6, Stop = 7 };
Q_ENUM_NS(Value)
}  // namespace ConflictChoice

// The answers to the question about an item that failed (jobs::FailureChoice,
// tied value by value).
namespace FailureChoice {
Q_NAMESPACE
QML_ELEMENT
enum Value { Skip = 0, SkipAll = 1, Retry = 2, Stop = 3 };
Q_ENUM_NS(Value)
}  // namespace FailureChoice

namespace FolderPlacement {
Q_NAMESPACE
QML_ELEMENT
enum Value { First = 0, Last = 1, Mixed = 2 };
Q_ENUM_NS(Value)
}  // namespace FolderPlacement

namespace ViewMode {
Q_NAMESPACE
QML_ELEMENT
enum Value { Details = 0, List = 1, SmallIcons = 2, LargeIcons = 3, Tiles = 4, Thumbnails = 5 };
Q_ENUM_NS(Value)
}  // namespace ViewMode

namespace GroupBy {
Q_NAMESPACE
QML_ELEMENT
enum Value { Name = 0, Type = 1, Size = 2, Modified = 3, Created = 4, Extension = 5,
               Attributes = 6, Location = 7, Property = 8 };
Q_ENUM_NS(Value)
}  // namespace GroupBy

namespace GroupOrder {
Q_NAMESPACE
QML_ELEMENT
enum Value { ByHeading = 0, MostFirst = 1, FewestFirst = 2 };
Q_ENUM_NS(Value)
}  // namespace GroupOrder

namespace SortDirection {
Q_NAMESPACE
QML_ELEMENT
enum Value { None = 0, Ascending = 1, Descending = 2 };
Q_ENUM_NS(Value)
}  // namespace SortDirection

namespace ListingState {
Q_NAMESPACE
QML_ELEMENT
enum Value { Shown = 0, Loading = 1, Empty = 2, Failed = 3 };
Q_ENUM_NS(Value)
}  // namespace ListingState

namespace RenameMode {
Q_NAMESPACE
QML_ELEMENT
enum Value { Wildcards = 0, FindReplace = 1, RegularExpression = 2, RegexFindReplace = 3 };
Q_ENUM_NS(Value)
}  // namespace RenameMode

namespace CaseChange {
Q_NAMESPACE
QML_ELEMENT
enum Value { Keep = 0, Lower = 1, Upper = 2, Title = 3, Sentence = 4, LowerExtension = 5,
               UpperExtension = 6 };
Q_ENUM_NS(Value)
}  // namespace CaseChange

namespace SyncAction {
Q_NAMESPACE
QML_ELEMENT
enum Value { Same = 0, CopyRight = 1, CopyLeft = 2, DeleteRight = 3, Conflict = 4 };
Q_ENUM_NS(Value)
}  // namespace SyncAction

namespace DupeMatch {
Q_NAMESPACE
QML_ELEMENT
enum Value { Name = 0, NameAndSize = 1, Size = 2, Contents = 3 };
Q_ENUM_NS(Value)
}  // namespace DupeMatch

namespace KeepRule {
Q_NAMESPACE
QML_ELEMENT
enum Value { Newest = 0, Oldest = 1, First = 2, ShortestPath = 3 };
Q_ENUM_NS(Value)
}  // namespace KeepRule

namespace FilterPurpose {
Q_NAMESPACE
QML_ELEMENT
enum Value { Find = 0, Synchronize = 1, Select = 2 };
Q_ENUM_NS(Value)
}  // namespace FilterPurpose

namespace HotkeyScope {
Q_NAMESPACE
QML_ELEMENT
enum Value { FileList = 0, FolderTree = 1, PictureViewer = 2, Anywhere = 3 };
Q_ENUM_NS(Value)
}  // namespace HotkeyScope

namespace BarPolicy {
Q_NAMESPACE
QML_ELEMENT
enum Value { AsNeeded = 0, AlwaysOff = 1, AlwaysOn = 2 };
Q_ENUM_NS(Value)
}  // namespace BarPolicy


}  // namespace orv::ui
