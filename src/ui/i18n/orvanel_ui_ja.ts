<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation> (ブラウザーで開きます)</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>Orvanel について</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>%1 で作成</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Orvanel のアイコン</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>設定は %1 に保存されています。</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>アクセント %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>お気に入りの名前</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>保存先</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>通常に戻す</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>管理者として実行中</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>フォルダーのエイリアス</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>表示またはパス欄に /名前 と入力すると、そのフォルダーに移動します。/Backup のようにドライブのボリュームラベルも使えます。</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>自分のエイリアスはまだありません。</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>自分のエイリアス</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>/%1 を削除</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>アプリを検索</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>一致するアプリはありません。</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>アプリ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>アーカイブに追加</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>アーカイブ名</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>アーカイブの種類</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>圧縮</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>設定できるのは zip と 7z のアーカイブだけです</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>作成</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>塗りつぶしは設定、空欄は解除、ダッシュは各項目をそのままにします。</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>フォルダー内のすべても対象にする</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>作成日時</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>日時 (例: 2026-11-01 14:30、空欄のままなら変わりません)</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>更新日時</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>現在</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>混在</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>コマンド、設定、フォルダー、タブを検索</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>何でも検索</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>1 から 100。85 から 95 なら写真の見た目は変わりません</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>そのまま</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>画像の変換</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>収まるサイズ</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>変換後</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>保存先</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>品質</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>ピクセル。空欄のままならサイズは変わりません</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png (空欄: すべてのファイル)</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>次も引き継ぐ</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>代替データ ストリーム (ダウンロード元など)</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>属性 (読み取り専用、隠し...)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>コピーのオプション</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>次の名前のファイルのみ</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>アクセス許可 (開いたり変更したりできる人)</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>各項目の作成日時</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>同じ項目が既にある場合</translation>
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
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  これを開いている間も、上のツール バーを変更できます。</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>カスタマイズ</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>ファイルの種類</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>ショートカット キー</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>外観</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>ツール バー</translation>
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
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>クイック アクセス</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>重複を検索する場所</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>比較するフォルダー (; で区切ります)</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>このフォルダー</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>今いるフォルダーを検索</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>もう一方の表示を追加</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>もう一方の表示のフォルダーも検索</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>比較方法</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>サブフォルダーも</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>除外する名前 (例: .git; node_modules)</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>コピーを選択</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>規則に従って各セットの 1 つを除くすべてのコピーを選択</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>選択したものを削除…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>選択したコピーをごみ箱に送る</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>重複を検索</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>お気に入りバー</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>お気に入りはここに表示されます。Ctrl+D で現在のフォルダーを追加できます。</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>現在のフォルダーをお気に入りに追加 (Ctrl+D)</translation>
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
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>コマンドを追加…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>グループを削除</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>ファイルの種類を検索</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>種類を検索: jpg、画像 など</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>グループと種類</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>右クリック メニューの一番上に表示:</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>新しいグループ…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>まだ何もありません。</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>Orvanel に付属のグループに戻します。メニュー項目はそのまま残ります</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>標準のグループ</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>大文字と小文字、アクセント、単語単位</translation>
    </message>
    <message>
        <source>How</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>否定</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>この行を削除</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>調べる項目</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>行を追加</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>すべてまたはいずれか</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>次を満たす項目を残す</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>保存する名前</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>まだ行がありません。すべての項目が通ります。行を追加して始めましょう。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>保存したフィルター</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>一致する項目を選択</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>現在のフォルダーで条件を満たす項目を選択して、フィルターを確認します</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>フォルダー内を検索</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>パスへ移動</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf、または名前の一部</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>名前の解釈</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>例</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>よく検索される名前</translation>
    </message>
    <message>
        <source>In</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>検索する場所</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>検索するフォルダー (; で区切ります)</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>このフォルダー</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>今いるフォルダーを検索</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>もう一方の表示を追加</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>もう一方の表示のフォルダーも検索</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>含まれるテキスト</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>ファイル内の語 (低速)</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>テキストの解釈</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>大文字と小文字を区別</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>アクセントを無視</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>部分一致</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>どの日付</translation>
    </message>
    <message>
        <source>When</source>
        <translation>期間</translation>
    </message>
    <message>
        <source>From</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>To</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>サイズ (最小)</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>サイズ (最大)</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>除外する名前 (例: node_modules; *.tmp)</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>除外するフォルダー</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>除外するフォルダー (; で区切ります)</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>この設定を保存するか、保存済みの設定を使用</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>結果の中だけ</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>サブフォルダーも</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>アーカイブの中も</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>代わりにフィルターを使用</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>フィルターの編集…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>パターンに一致するフォルダー、すべての zip ファイル、ネットワーク フォルダー、検索結果</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>このフォルダー用に保存した形式を破棄</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>グループ化</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>フォルダーを離れるまで、このタブでこの設定を使う</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>既定として保存</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>このフォルダー用に保存</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>保存先を指定…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>独自の形式がないすべてのフォルダーでこの形式を使う</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>このフォルダー用に保存するとき、サブフォルダーにも使う</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>すべての列</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>列を検索</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>表示する列</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>表示中 (左から)</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>すべてのファイル。例: *.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>一致するファイルとフォルダーを非表示</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>なし。例: *.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>隠し項目とシステム項目を表示</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>一致するファイルだけを表示</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>グループ化の基準</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>グループは一覧以外のすべての表示で使えます。グループの見出しをクリックすると折りたためます。</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>グループの順序</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>ファイルの後</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>ファイルの前</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>ファイルと混在</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>逆順</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>並べ替えの基準</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>縮小版のサイズ</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>縮小版のサイズ: %1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>FTP ログを閉じる</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>FTP ログ</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>FTP ログの行</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>新しい順</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>まだ何もありません。サーバーを開くと、そのやり取りがここに表示されます。</translation>
    </message>
</context>
<context>
    <name>GroupTypesEditor</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Types in the group</source>
        <translation>グループ内の種類</translation>
    </message>
    <message>
        <source>jpg; png; gif</source>
        <translation>jpg; png; gif</translation>
    </message>
</context>
<context>
    <name>HotkeyCommandRow</name>
    <message>
        <source>Keys of %1</source>
        <translation>%1 のキー</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>ショートカット キー %1、%2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>割り当て</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>クリックしてからキーを押します</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Ctrl+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>コマンドを検索</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>コマンドのキーを検索</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>まだ独自のキーはありません。</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>キーを押す</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>キーを押してください…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>入力したキーとメッセージを消去します</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>それでも使う</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>使える場所</translation>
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
    <name>LookPage</name>
    <message>
        <source>#9a4f00</source>
        <translation>#9a4f00</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>アクセント</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>アクセントの色</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>背景の色</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>コンパクト</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>エクスポート…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>デスクトップに合わせる</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>インポート…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>ライトまたはダーク</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>ウィンドウ枠の色</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>ウィンドウ枠</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>標準の外観に戻す</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>ゆったり</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>テーマとして保存…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>デスクトップのフォント (標準)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>現在の外観 (選ぶとすぐ変わります)</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>テーマの色</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>文字のサイズ</translation>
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
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>すべてコピー</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>メタデータ</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>%1 のメタデータ</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>メタデータ: %1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>読み込んでいます…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>%1 内</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>フォルダー名</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>1 行に 1 フォルダー。Ctrl+Enter で作成します。</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 または / でフォルダーの中にフォルダー、| で並べてフォルダー、&lt;1-12&gt; で連番になります。</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>複数のフォルダー (1 行に 1 つ)</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>その後</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>作成後</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>作成</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>フォルダー名 (1 行に 1 つ)</translation>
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
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>バックアップ…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>すべてのオプションを最初の状態に戻す</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>次回 Orvanel の起動時に、バックアップからすべてを元に戻す</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>このページのオプションを最初の状態に戻す</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>すべてリセット</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>このページをリセット</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>復元…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>設定、ツール バー、ショートカット キー、テーマ、お気に入り、形式をすべてファイルに保存</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>設定の検索</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>セクション</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>検索に一致するものはありません。</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>%1 を元に戻す</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>このオプションを最初の状態に戻す</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>今後は表示しない</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>今はしない</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>今はしない (今後は表示しない): %1</translation>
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
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>読み取り中…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>方向キーでスクロール · + と − でズーム · Page Up と Page Down で前後のファイル · Space または Esc で閉じる</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>方向キーでスクロール · Page Up と Page Down で前後のファイル · Space または Esc で閉じる</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Page Up と Page Down で前後のファイル · Space または Esc で閉じる</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>ドキュメント %1 をクイック プレビュー</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>画像 %1 をクイック プレビュー</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>%1 のテキストをクイック プレビュー</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>クイック プレビュー</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>読み込んでいます…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>画像ビューアーで開く</translation>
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
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>ワイルドカード</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>検索と置換</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>正規表現</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>正規表現で検索と置換</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>よく使う設定を保存して、ここから選べます。</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>グループ / 名前</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>エクスポート…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>すべてのプリセットをファイルに保存</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>インポート…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>ファイルに保存されたプリセットを追加</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>元の名前 (* と ? は任意の文字に一致)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>元の名前 (正規表現)</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>検索 (正規表現)</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>新しい名前 (* と ? は一致した部分を戻します)</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>置換後の文字列</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>新しい名前 (%1 はグループ 1 を戻します)</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>コード</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>番号、日付、フォルダー名、写真や曲の詳細を挿入</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>大文字と小文字を区別</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>拡張子はそのまま</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>重複する名前に番号を付ける</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>一致しないものも</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>フォルダー内のすべても</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>同じ名前のファイルも一緒に</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>大文字小文字</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>番号の開始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>step</source>
        <translation>増分</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>増分</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>桁数</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>桁数</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>変更なしを非表示</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>新しい名前をダブルクリックすると自分で入力できます。</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>名前をコピー</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>元の名前を 1 行に 1 つずつコピー</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>名前を貼り付け</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>クリップボードの名前を 1 行に 1 つずつ、この順番で使用</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>最近の 10 件の名前の変更</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>今適用した名前の変更を元に戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>名前を変更してこのまま開いておく</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>新しい名前</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>お気に入りから削除</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>お気に入りに追加</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>%1 の名前を変更</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  (入力)</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>この保存したフィルターを削除</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>このフォルダーを検索</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>名前またはその一部。Enter で検索</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>このフォルダーを検索</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>%1 を非表示</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>%1 を左へ移動</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>%1 を右へ移動</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>新しいタブ</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>このフォルダーの隣に 2 つ目のフォルダーを表示、または 1 つに戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>入力するだけでコマンド、設定、フォルダー、タブを検索</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>[何でも検索] (Ctrl+Shift+P) &gt; [はじめに] で、これをもう一度表示できます。</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>覚えておきたい 5 つのキー</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>Orvanel をどんな見た目にしますか? いつでも変更できます。</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>一度に 1 つのフォルダーと短いツール バー。隣に 2 つ目のフォルダーがほしいときは F6 を押します。</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>項目の名前を変更。Shift+F2 なら複数をまとめて変更</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>シンプル</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>はじめに</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>2 つのフォルダー</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>2 つのフォルダーを左右に並べて、片方からもう片方へのコピーや移動に。ツール バーもすべて表示します。</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>直前のコピー、移動、名前の変更、削除を元に戻す</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>左のフォルダー</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>入れ替え</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>2 つのフォルダーを入れ替え</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>右のフォルダー</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>2 つの表示を使用</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>画面上のフォルダーを左右に</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>比較方法</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>サブフォルダー</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>右にだけあるものを削除</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>1 時間の差を無視</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>秒を無視</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>フィルターを通るファイルだけを比較</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>除外</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>両側で除外する名前 (例: .git; *.tmp、正規表現は re:)</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>先に削除</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>このフォルダーと設定を保存するか、保存済みのものを使用</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>比較しています…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>2 つのフォルダーを選んで [比較] を押してください。[同期] を押すまで何も変更されません。</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>2 つのフォルダーは既に一致しています。</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>オプションが変更されました。同期の前にもう一度比較してください。</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>一致する項目を隠す</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同期</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>%1 を含める</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>タブの切り替え</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>タブ (最近使った順)。Ctrl を離すと切り替わります。</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>、ロック中</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>テーマ %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同期</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>重複</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>パネルを閉じる</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>コピー元</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>コピー先</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 個が非表示</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>フィルター適用中</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>縮小版のサイズ</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>トリミング</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>各縮小版を枠内に収める</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>縮小版をトリミングして枠いっぱいに表示</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>現在のフォルダーをツリーに表示</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>すべての枝を折りたたむ</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>ツリーに表示する項目</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>ツリーを隠す (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>フォルダーツリーの横の区切り</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>折りたたみ</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>一時停止中</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1、%2 パーセント、失敗</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1、%2 パーセント、一時停止中</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1、%2 パーセント</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>ジョブ</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>、次に実行</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>このジョブを先に実行</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>今すぐ開始</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>実行中のジョブと並行して今すぐ実行</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>このジョブを実行しない</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>隠す。ジョブ バーには表示され続けます</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>このジョブを停止します。完了した分は残ります</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>すべて停止</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>待機中</translation>
    </message>
</context>
<context>
    <name>PromptDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConflictDialog</name>
    <message>
        <source>They have the same size and date.</source>
        <translation>サイズと日付が同じです。</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>両方残し、新しい方の名前を</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>新しい名前</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>このジョブの残りにも同じ操作を行う</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>ジョブを停止します。完了した分は残ります</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>既存の項目の名前を変更</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>既存の項目に新しい名前を付けてからコピーします</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>同一のものをスキップ</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>サイズと日付が同じ項目はスキップし、それ以外は確認します</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>これはそのままにする</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>新しい方を残す</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>残りを既存のコピーに追加します</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換え</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>両方残す</translation>
    </message>
</context>
<context>
    <name>FailureDialog</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>ジョブを停止します。完了した分は残ります</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>これを除外して続行します</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>すべてスキップ</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>これと、このジョブで失敗する他のすべての項目を除外します</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>このツール バーに追加</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>コマンド %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>コマンドをツール バーにドラッグします。メニュー ボタンにドラッグするとメニューに追加されます。</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>ツール バーで前へ</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>コマンドを検索</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>ツール バーで後ろへ</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>メニュー ボタン…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>新規…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>このツール バーの項目</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>メイン ツール バーを初期状態に戻す</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>名前の変更…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>スペース</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>後ろの項目を右端へ寄せるスペース</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>区切り線</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>ツール バー</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>ツール バーの項目 %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>%1 を表示</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>ツール バー %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>スペース</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>区切り線</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>メニュー項目 %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>元に戻す操作とファイル ログ</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>ファイル ログ</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>元に戻す操作にチェックを付けます。新しいものから順に元に戻します。</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>元に戻せる操作はまだありません。</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>ファイル ログを検索</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>CSV として保存…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>%1 件の操作を元に戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>%1 件の操作を元に戻す</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>ログを絞り込む</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>パスの一部、または copy、move、recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>ログに一致するものはありません。</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>FTP と SFTP のサイト</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>新しいサイト</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新しいフォルダー</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>クイック接続</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>サイト</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>サイトとして保存</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>サイト名</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>フォルダー内</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>接続</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>フォルダー </translation>
    </message>
    <message>
        <source>Site </source>
        <translation>サイト </translation>
    </message>
</context>
<context>
    <name>SiteForm</name>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>サーバーの種類</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>匿名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>キー ファイル</translation>
    </message>
    <message>
        <source>User</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>ユーザー名</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>パスワード (保存済み)</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>デスクトップのキーリングに保存済み</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>空欄の場合は接続時に尋ねます</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>保存を解除</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>デスクトップのキーリングに保存する</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>OpenSSH の秘密キー</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>参照…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>開くフォルダー</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>開くフォルダー</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/ (最上位)</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>パッシブ モード (サーバーから求められたときだけオフにします)</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>戻る (Alt+Left)。右クリックで履歴</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>進む (Alt+Right)。右クリックで履歴</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>1 つ上のレベルへ (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>最新の情報に更新 (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>最近使ったフォルダー</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>フォルダーのパスまたは %VARIABLE% を入力</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>上位のフォルダー</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>%1 内のフォルダー</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1、ロック済み</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>タブを閉じる</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>新しいタブ</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>ツール バー %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>その他のボタン: このウィンドウの幅に収まらないもの</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>%1 を元に戻す</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1、%2、%3 → %4、%5</translation>
    </message>
    <message>
        <source>%1, %2, %3, %4</source>
        <translation>%1、%2、%3、%4</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Filter</source>
        <translation>フィルター</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>名前でフィルター。* と ? は任意の文字に一致します</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>以前使ったパターン (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>フォルダーの表示/非表示</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>ファイルの表示/非表示</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>特定の種類のファイルだけを表示 (Shift+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>フィルター オプション: 正規表現、いずれかの語、名前全体、アクセント</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>すべて表示</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>すべてのフィルターを一時的に解除 (隠し項目も)</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>フィルターをクリア (Esc)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>現在は使用できません</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>現在は使用できません</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>更新プログラムの確認</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>新しいバージョンを探しています</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>新機能を見る</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>今すぐ更新</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>プログラム</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>引数</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>参照…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>実行するコマンド</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>アイコン</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>実行するもの</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>ラベル</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>プログラム</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>ツールチップ</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>ポインターを置いたときに表示される説明</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit、またはフルパス</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} フォーカスのある項目、{{files}} 選んだすべて、{{folder}}、{{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>変更するコマンドを選ぶか、新しく作成します。自分のコマンドは［ツール バー］ページから任意のツール バーに置けます。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>まだありません。［新規］で作成します。</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>自分のコマンド</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>自分のコマンド %1</translation>
    </message>
</context>
</TS>
