import QtQuick
import Orvanel.Ui

// The layer of the window's tooltip, over the whole window, which the
// tooltip keeps itself inside. Loaded by its file at the first tooltip, with
// its types.
Item {
    FramedPopup {}
}
