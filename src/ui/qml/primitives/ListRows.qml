import QtQuick
import QtQml.Models

// The rows of a list view that change with use (a text's blocks, a menu's
// rows, a list made anew), set once as the view's model:
//
//   ListView { id: lines; model: ListRows { list: lines; source: root.blocks; delegate: Text { ... } } }
//
// A list view given a new model connects once more to the delegate model it
// makes itself and never lets go, so that each new set of rows left a
// connection behind. Here only this model's rows change, and each new set
// takes the view to its start, as a new model did.
DelegateModel {
    // The rows: an array or an item model.
    property var source: null
    // The view that shows them.
    property ListView list: null
    onSourceChanged: {
        // The rows of the last set go, pooled ones too: a row taken back
        // from the pool for the new set kept the values of its old row.
        const reuse = list !== null && list.reuseItems
        if (reuse)
            list.reuseItems = false
        model = source
        if (list) {
            list.forceLayout()
            list.positionViewAtBeginning()
            list.reuseItems = reuse
        }
    }
}
