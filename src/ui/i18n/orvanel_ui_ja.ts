<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>混在</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>複数の値</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>ペイン間の分割バー</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> 個の項目</translation>
    </message>
    <message>
        <source> items</source>
        <translation> 個の項目</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1、%2、更新日時 %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1、昇順</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1、降順</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>、並べ替えキー %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>常にこのデバイス上</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>%1 をここで閉じる</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>ラベル: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>更新日時: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>新しい名前</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>このデバイス上</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>オンラインのみ</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>%1 をここで開く</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>サイズ: %1</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>これを含める</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>情報ヒント</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>メニュー バー</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>前へ</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>左方向キー</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>右方向キー</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>左に回転</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>右に回転</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>実際のサイズ</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>全体を表示</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F で全体表示、1 で実際のサイズ、+ と - でズーム</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>スライド ショーを停止</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>スライド ショー</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>全画面表示</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11。Esc で戻ります</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>%1 の画像</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>%1 の画像</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>%1 のテキスト</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>%1 のドキュメント プレビュー</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>プレビュー ウィンドウの上の分割線</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>プレビュー ウィンドウの横の分割線</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>読み込んでいます…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>画像ビューアーで開く</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>プレビュー ウィンドウを閉じる (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>プレビュー ウィンドウを右側にドッキング</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>プレビュー ウィンドウを下側にドッキング</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> つ星</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> つ星</translation>
    </message>
</context>
</TS>
