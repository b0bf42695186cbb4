<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>mixte</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Plusieurs valeurs</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Séparateur entre les volets</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> élément</translation>
    </message>
    <message>
        <source> items</source>
        <translation> éléments</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, modifié %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, tri croissant</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, tri décroissant</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, clé de tri %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Toujours sur cet appareil</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>Fermer %1 ici</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Étiquette : %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Modifié : %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nouveau nom</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>Sur cet appareil</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>En ligne uniquement</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>Ouvrir %1 ici</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Taille : %1</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>Inclure celui-ci</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>Info-bulle</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>Flèche gauche</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Flèche droite</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Faire pivoter à gauche</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Faire pivoter à droite</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F ajuste, 1 donne la taille réelle, + et - zooment</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Arrêter le diaporama</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Diaporama</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Plein écran</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11 ; Esc pour en sortir</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Image de %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Image de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Texte de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Aperçu du document %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Séparateur au-dessus du volet d'aperçu</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Séparateur à côté du volet d'aperçu</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>Ouvrir dans la visionneuse d'images</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Fermer le volet (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Ancrer le volet à droite</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Ancrer le volet en bas</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> étoile</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> étoiles</translation>
    </message>
</context>
</TS>
