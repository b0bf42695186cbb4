import QtQuick
import Orvanel.Ui

// The layer of the item tip, over the whole window, which the tip keeps
// itself inside. Loaded by its file at the first tip, with its types.
Item {
    InfoTip {}
}
