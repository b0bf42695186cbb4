import QtQuick
import Orvanel.Ui

// One star: filled in the accent colour up to the rating, hollow after it.
// A click asks for its number of stars, or for none when it is the rating.
Item {
    id: root
    objectName: "ratingStar"
    property int star: 0
    readonly property int stars: parent && parent.value !== undefined ? parent.value : 0
    readonly property string prefix: parent && parent.label !== undefined ? parent.label : ""
    readonly property int number: star + 1
    width: 22
    height: 22
    Accessible.role: Accessible.Button
    Accessible.name: prefix + ": " + number + (number === 1 ? qsTr(" star") : qsTr(" stars"))
    Accessible.onPressAction: activate()

    function activate() {
        if (parent && parent.rated)
            parent.rated(stars === number ? 0 : number)
    }
    Text {
        objectName: "starGlyph"
        anchors.centerIn: parent
        text: root.stars >= root.number ? "\u2605" : "\u2606"
        font.pixelSize: 18
        color: root.stars >= root.number ? Theme.accent : Theme.text_secondary
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.activate()
    }
}
