import QtQuick

// One text cell of a Details row; its row's DetailsCells places, fills and
// colours it, and names it (its text) for assistive technology.
Text {
    leftPadding: 8
    rightPadding: 8
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.NoWrap
    Accessible.role: Accessible.StaticText
}
