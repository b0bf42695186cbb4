import QtQml
import QtQml.Models

// A view's rows through a delegate model of its own, made anew for each value
// of `rows` and dropped with it (none while `rows` is null): a view connects
// once more to the delegate model it makes itself at every change of its
// model and never lets go, so that a long-lived view whose model changes
// (a switch of the view, the next text) gathered a connection each time, and
// each later change of its delegate was applied once for every one of them.
// The view takes `object` for its model.
Instantiator {
    id: root
    property var rows: null
    property Component row_delegate: null
    model: root.rows !== null && root.rows !== undefined ? [root.rows] : 0
    DelegateModel {
        required property var modelData
        model: modelData
        delegate: root.row_delegate
    }
}
