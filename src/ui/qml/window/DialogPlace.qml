import QtQuick

// The empty place of a dialog in the window's order of overlays, holding the
// dialog's host while it is open.
Item {}
