import QtQuick
import Orvanel.Ui

// One detail: its label (92 px) and, by the row's kind, a text field, the
// rating stars (with "Several values" when the items differ) or the value.
Item {
    id: root
    objectName: "detailRow"
    property int row_index: -1
    property string hint: ""
    property string label: ""
    property string value: ""
    property int kind: -1
    property int stars: 0
    property bool mixed: false
    height: Math.max(32, field.item ? field.item.implicitHeight : 0)

    Text {
        objectName: "detailLabel"
        width: 92
        height: root.height
        text: root.label
        color: Theme.text_secondary
        font.family: Theme.text_font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        id: field
        x: 100
        width: Math.max(0, root.width - 100)
        height: root.height
        sourceComponent: root.kind === 0 ? textField : root.kind === 1 ? ratingField : root.kind === 2 ? infoValue : null
    }
    Component {
        id: textField
        TextField {
            objectName: "detailField"
            text: root.value
            placeholder: root.mixed ? qsTr("Several values") : root.hint
            accessible_label: root.label
            enabled: PreviewState.details_flag
            height: Math.max(32, implicitHeight)
            onEdited: function (text) { PreviewState.details_edit(root.row_index, text) }
            onAccepted: PreviewState.details_save()
        }
    }
    Component {
        id: ratingField
        Item {
            RatingEditor {
                id: stars
                anchors.verticalCenter: parent.verticalCenter
                value: root.stars
                label: root.label
                onRated: function (n) { PreviewState.details_rated(root.row_index, n) }
            }
            HintText {
                objectName: "severalNote"
                visible: root.mixed
                x: stars.width + 8
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Several values")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    Component {
        id: infoValue
        Text {
            objectName: "detailValue"
            text: root.value
            color: Theme.text
            font.family: Theme.text_font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
