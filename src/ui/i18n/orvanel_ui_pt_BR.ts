<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>misto</translation>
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
        <translation>Reverter</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Vários valores</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Divisor entre os painéis</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> item</translation>
    </message>
    <message>
        <source> items</source>
        <translation> itens</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, modificado em %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, em ordem crescente</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, em ordem decrescente</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, chave de classificação %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Sempre neste dispositivo</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>Fechar %1 aqui</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Rótulo: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Modificado: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Novo nome</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>Neste dispositivo</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>Somente online</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>Abrir %1 aqui</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamanho: %1</translation>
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
        <translation>Dica de informação</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Salvar</translation>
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
        <translation>Detalhes</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Barra de menus</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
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
        <translation>Seta para a esquerda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Próximo</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Seta para a direita</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Girar para a esquerda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Girar para a direita</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Tamanho real</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F ajusta, 1 é o tamanho real, + e - aplicam zoom</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Parar a apresentação</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Apresentação de slides</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Tela inteira</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11; Esc sai</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Imagem de %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Imagem de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Texto de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Visualização do documento %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Divisor acima do painel de visualização</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Divisor ao lado do painel de visualização</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Carregando…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>Abrir no visualizador de imagens</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Fechar o painel (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Encaixar o painel à direita</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Encaixar o painel embaixo</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> estrela</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> estrelas</translation>
    </message>
</context>
</TS>
