<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>varios</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>Revertir</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Varios valores</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Divisor entre los paneles</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> elemento</translation>
    </message>
    <message>
        <source> items</source>
        <translation> elementos</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, modificado %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, orden ascendente</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, orden descendente</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, clave de orden %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Siempre en este dispositivo</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>Cerrar %1 aquí</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Etiqueta: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Modificado: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nuevo nombre</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>En este dispositivo</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>Solo en línea</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>Abrir %1 aquí</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamaño: %1</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>Incluir este</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>Información emergente</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Barra de menús</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>Flecha izquierda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Flecha derecha</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Girar a la izquierda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Girar a la derecha</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F ajusta, 1 es tamaño real, + y - hacen zoom</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Detener presentación</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Presentación</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Pantalla completa</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11; Esc para salir</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Imagen de %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Imagen de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Texto de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Vista previa del documento %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Divisor sobre el panel de vista previa</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Divisor junto al panel de vista previa</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Cargando…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>Abrir en el visor de imágenes</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Cerrar el panel (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Acoplar el panel a la derecha</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Acoplar el panel abajo</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> estrella</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> estrellas</translation>
    </message>
</context>
</TS>
