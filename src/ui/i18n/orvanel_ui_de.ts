<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>gemischt</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Mehrere Werte</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Trennleiste zwischen den Bereichen</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> Element</translation>
    </message>
    <message>
        <source> items</source>
        <translation> Elemente</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, geändert %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, aufsteigend sortiert</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, absteigend sortiert</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, Sortierschlüssel %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Immer auf diesem Gerät</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>%1 hier zuklappen</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Markierung: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Geändert: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>Auf diesem Gerät</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>Nur online</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>%1 hier aufklappen</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Größe: %1</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>Dieses einbeziehen</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>QuickInfo</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>Pfeil nach links</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Pfeil nach rechts</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Nach links drehen</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Nach rechts drehen</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F passt ein, 1 ist Originalgröße, + und - zoomen</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Diashow beenden</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Diashow</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11; Esc beendet es</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Bild von %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Bild von %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Text von %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Dokumentvorschau von %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Trennleiste über dem Vorschaubereich</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Trennleiste neben dem Vorschaubereich</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>In der Bildanzeige öffnen</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Bereich schließen (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Bereich rechts andocken</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Bereich unten andocken</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> Stern</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> Sterne</translation>
    </message>
</context>
</TS>
