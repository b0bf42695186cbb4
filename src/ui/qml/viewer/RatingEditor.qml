import QtQuick
import Orvanel.Ui

// Five stars in 22-px cells, 2 px apart (118 × 22 px).
Row {
    id: root
    objectName: "ratingEditor"
    property int value: 0
    property string label: ""
    signal rated(int stars)
    spacing: 2
    height: 22
    Repeater {
        model: 5
        RatingStar {
            star: index
        }
    }
}
