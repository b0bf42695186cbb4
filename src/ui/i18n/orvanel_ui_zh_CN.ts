<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation>，在浏览器中打开</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>关于 Orvanel</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>使用 %1 制作</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Orvanel 图标</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>你的设置保存在 %1。</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>强调色 %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>添加到收藏夹</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>收藏名称</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>放到</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>现在恢复正常</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>正在以管理员身份运行</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>文件夹别名</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>在显示区或路径栏中输入 /名称 即可转到其文件夹。驱动器的卷标也可以，例如 /Backup。</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>还没有自己的别名。</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>你的别名</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>移除 /%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>搜索应用</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>没有匹配的应用。</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>添加到压缩包</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>压缩包名称</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>放在</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>压缩包类型</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>压缩</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>只有 zip 和 7z 压缩包可以设置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>实心框表示设置，空框表示清除，短横线表示各项目保持原样。</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>同时包括文件夹内的所有内容</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>日期，格式如 2026-11-01 14:30（留空则保持不变）</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>现在</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>混合</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>查找命令、设置、文件夹或标签页</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>查找任何内容</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>1 到 100；85 到 95 能让照片看起来不变</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>保持原样</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>转换</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>转换图片</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>缩放到以内</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>转换为</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>放到</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>像素；留空则保持原尺寸</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png（留空：所有文件）</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>同时保留</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>备用数据流（例如下载来源）</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>属性（只读、隐藏...）</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>复制选项</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>仅限以下名称的文件</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>权限（谁可以打开或更改）</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>每个项目的创建日期</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>当项目已存在时</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  打开此窗口时，可以更改上面的工具栏。</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>工具栏</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>还原</translation>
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
        <translation>多个值</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>窗格之间的分隔条</translation>
    </message>
</context>
<context>
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>快速访问</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>在以下位置查找重复项</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>要比较的文件夹，用 ; 分隔</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>此文件夹</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>在当前文件夹中查找</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>添加另一个窗格</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>也在另一个窗格的文件夹中查找</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>比较方式</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>包括子文件夹</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>要跳过的名称，如 .git; node_modules</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>选择副本</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>按规则选择每组中除一个外的所有副本</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>删除所选项…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>将所选副本移到回收站</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>查找重复项</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>收藏夹栏</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>收藏的位置显示在这里。按 Ctrl+D 添加当前文件夹。</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>将当前文件夹添加到收藏夹 (Ctrl+D)</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> 项</translation>
    </message>
    <message>
        <source> items</source>
        <translation> 项</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1，%2，修改于 %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1，升序排序</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1，降序排序</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>，排序键 %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>始终保留在此设备上</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>在此处关闭 %1</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>标签：%1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>修改时间：%1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>新名称</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>在此设备上</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>仅联机</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>在此处打开 %1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>大小：%1</translation>
    </message>
</context>
<context>
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>添加命令…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>删除组</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>查找文件类型</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>查找类型：jpg，或图片</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>组和类型</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>在其右键菜单顶部：</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>新建组…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>还没有你添加的内容。</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>恢复 Orvanel 自带的组；你的菜单项会保留</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>标准组</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>大小写、重音和全字匹配</translation>
    </message>
    <message>
        <source>How</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>非</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>删除此行</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>检测什么</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>添加一行</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>全部或任一</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>保留符合以下条件的项</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>保存名称</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>还没有条件行：所有项都符合。添加一行开始。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>已保存的筛选器</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>选择匹配项</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>在当前文件夹中选择符合的项，以检查筛选器</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>在文件夹中查找</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>转到</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>转到路径</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf，或名称的一部分</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>名称的解读方式</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>常查找的名称</translation>
    </message>
    <message>
        <source>In</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>查找位置</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>要查找的文件夹，用 ; 分隔</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>此文件夹</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>在当前文件夹中查找</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>添加另一个窗格</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>也在另一个窗格的文件夹中查找</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>包含的文本</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>文件中的字词（较慢）</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>文本的解读方式</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>忽略重音符号</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>部分匹配</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>哪个日期</translation>
    </message>
    <message>
        <source>When</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>大小下限</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>大小上限</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>要跳过的名称，如 node_modules; *.tmp</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>排除文件夹</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>要排除的文件夹，用 ; 分隔</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>保存这些设置，或使用已保存的设置</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>仅在结果中</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>包括子文件夹</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>压缩包内</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>改用筛选</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>编辑筛选…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>匹配某个模式的文件夹、所有 zip 文件、网络文件夹、查找结果</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>忘记为此文件夹保存的格式</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>在离开此文件夹之前，在此标签页中保留这些设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>保存为默认</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>为此文件夹保存</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>保存用于…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>将此格式用于所有没有自己格式的文件夹</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>为此文件夹保存时，也用于其子文件夹</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>所有列</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>查找列</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>显示的列</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>显示的列，从左起</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>所有文件。示例：*.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>隐藏匹配的文件和文件夹</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>无。示例：*.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>显示隐藏项和系统项</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>只显示匹配的文件</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>分组依据</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>除“列表”外，所有视图都会显示分组。单击组标题可将其折叠。</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>组的顺序</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>在文件之后</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>在文件之前</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>与文件混排</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>倒序</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>排序方式</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>缩略图大小</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>缩略图大小：%1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>关闭 FTP 日志</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>FTP 日志</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>FTP 日志行</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>最新的在前</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>还没有内容：打开一个服务器，它收到的请求会显示在这里。</translation>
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
        <translation>组中的类型</translation>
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
        <translation>%1 的快捷键</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>快捷键 %1，%2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>分配</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>单击，然后按下按键</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Ctrl+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>查找命令</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>查找命令的快捷键</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>尚无你设置的快捷键。</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>按下按键</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>按下按键…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>清除输入的按键和消息</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>仍然使用</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>生效范围</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>包括这一项</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>信息提示</translation>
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
        <translation>强调色</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>强调色</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>背景色</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>紧凑</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>跟随桌面</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>浅色或深色</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>窗格颜色</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>窗格</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>恢复标准外观</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>宽松</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>另存为主题…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>桌面字体（标准）</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>当前外观（随你的选择而变）</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>主题的</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>文字大小</translation>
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
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>菜单栏</translation>
    </message>
</context>
<context>
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>元数据</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>%1 的元数据</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>元数据：%1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>正在读取…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>在 %1 中</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>文件夹名称</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>每行一个文件夹。按 Ctrl+Enter 创建。</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 或 / 在文件夹中建立文件夹，| 并排建立文件夹，&lt;1-12&gt; 用于计数。</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>多个文件夹，每行一个</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>然后</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>创建后</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>文件夹名称，每行一个</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>向左键</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>向右键</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F 适应窗口，1 为实际大小，+ 和 - 缩放</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>停止幻灯片放映</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>幻灯片放映</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11；按 Esc 退出</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>%1 的图片</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>备份…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>所有选项恢复为默认值</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>在 Orvanel 下次启动时，从备份中恢复所有内容</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>将此页的选项恢复为默认值</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>全部重置</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>重置此页</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>还原…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>将你的所有设置、工具栏、快捷键、主题、收藏夹和格式保存到文件</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>搜索设置</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>分区</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>这里没有与搜索匹配的内容。</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>恢复 %1</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>将此选项恢复为默认值</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>不再推荐</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>不用了</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>不用了，不再推荐：%1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>%1 的图片</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>%1 的文本</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>%1 的文档预览</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>预览窗格上方的拆分条</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>预览窗格旁边的拆分条</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>正在加载…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>在图片查看器中打开</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>关闭窗格 (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>将窗格停靠在右侧</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>将窗格停靠在底部</translation>
    </message>
</context>
<context>
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>正在读取…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>方向键滚动 · + 和 − 缩放 · Page Up 和 Page Down：上一个和下一个文件 · Space 或 Esc 关闭</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>方向键滚动 · Page Up 和 Page Down：上一个和下一个文件 · Space 或 Esc 关闭</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Page Up 和 Page Down：上一个和下一个文件 · Space 或 Esc 关闭</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>快速查看文档 %1</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>快速查看图片 %1</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>快速查看 %1 的文本</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>快速查看</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>正在加载…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>在图片查看器中打开</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> 星</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> 星</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>通配符</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>查找和替换</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>正则表达式</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>正则查找和替换</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>保存常用的设置，并在这里选择。</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>组 / 名称</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>导出…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>将所有预设保存到文件</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>添加文件中保存的预设</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>原名称（* 和 ? 匹配任意内容）</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>原名称（正则表达式）</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>查找（正则表达式）</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>新名称（* 和 ? 放回它们匹配的内容）</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>替换为</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>新名称（%1 放回第 1 组）</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>插入编号、日期、文件夹名称或照片、歌曲的详细信息</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>保留扩展名</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>为冲突的名称编号</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>也包括不匹配的</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>也包括文件夹中的所有内容</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>一并处理同名文件</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>大小写</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>编号起始</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>位数</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>位数</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>隐藏未更改的</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>双击新名称即可自行输入。</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>复制名称</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>复制原名称，每行一个</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>粘贴名称</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>按此顺序使用剪贴板中的名称，每行一个</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>最近 10 次重命名</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>撤销刚刚应用的重命名</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>重命名并保持打开</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>新名称</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>从收藏夹中移除</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>添加到收藏夹</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>重命名 %1</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  （手动输入）</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>删除此已保存的筛选器</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>搜索此文件夹</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>名称或名称的一部分；按 Enter 查找</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>搜索此文件夹</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>隐藏 %1</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>将 %1 左移</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>将 %1 右移</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>新建标签页</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>在旁边打开第二个文件夹，或恢复为一个</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>通过输入查找任何命令、设置、文件夹或标签页</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>查找任何内容 (Ctrl+Shift+P) &gt; 从这里开始 可再次显示此页。</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>要记住的五个按键</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>你希望 Orvanel 看起来是什么样？随时都可以更改。</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>一次显示一个文件夹，工具栏也简短。需要在旁边再开一个文件夹时，按 F6。</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>重命名该项；Shift+F2 一次重命名多项</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>简洁</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>从这里开始</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>两个文件夹</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>两个文件夹并排显示，方便在它们之间复制和移动，并显示完整的工具栏。</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>撤销上一次复制、移动、重命名或删除</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>左侧文件夹</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>交换</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>交换两个文件夹</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>右侧文件夹</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>使用两个窗格</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>左右取自屏幕上的文件夹</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>比较方式</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>子文件夹</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>删除仅在右侧的项目</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>忽略 1 小时的差异</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>忽略秒</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>仅比较通过筛选的文件</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>两侧都要跳过的名称，如 .git; *.tmp（正则表达式用 re:）</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>先删除</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>保存这些文件夹和设置，或使用已保存的</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>正在比较…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>选择两个文件夹，然后按“比较”。在你按“同步”之前，什么都不会改变。</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>两个文件夹已经一致。</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>选项已更改：同步前请重新比较。</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>隐藏相同的项目</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同步</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>包括 %1</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>切换标签页</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>标签页，最近使用的在前。松开 Ctrl 即可切换。</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>，已锁定</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>主题 %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>重复项</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>关闭面板</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>源</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>目标</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 项已隐藏</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>已筛选</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>缩略图大小</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>让每个缩略图完整放入其方格内</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>裁剪缩略图以填满方格</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>在树中显示当前文件夹</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>折叠所有分支</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>树中显示的内容</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>隐藏树 (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>文件夹树旁的分隔条</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>已展开</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>已折叠</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1，%2%，失败</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1，%2%，已暂停</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1，%2%</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>任务</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>，下一个运行</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>提前运行此任务</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>立即开始</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>现在运行此任务，与正在运行的任务同时进行</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>不运行此任务</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>隐藏；任务栏仍会显示它</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>停止此任务；已完成的部分保留</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>全部停止</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
</context>
<context>
    <name>PromptDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ConflictDialog</name>
    <message>
        <source>They have the same size and date.</source>
        <translation>它们的大小和日期相同。</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>两者都保留，新项目命名为</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>新名称</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>对此任务的其余项目执行相同操作</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>停止任务；已完成的部分保留</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>重命名现有项</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>给已有的项目改名，然后复制</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>跳过相同项</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>跳过大小和日期相同的项目；其他的逐一询问</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>保留此项不动</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>保留较新的</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>把其余部分追加到已有的副本</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>两者都保留</translation>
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
        <translation>停止任务；已完成的部分保留</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>跳过此项并继续</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>全部跳过</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>跳过此项以及此任务中其他所有失败的项目</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>添加到此工具栏</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>命令 %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>把命令拖到任一工具栏上，或拖到菜单按钮上以加入其菜单。</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>在工具栏上前移</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>查找命令</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>在工具栏上后移</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>菜单按钮…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>新建…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>此工具栏上</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>将主工具栏恢复为初始状态</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>重命名…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>把后面的项目推到最右端的空白</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>分隔线</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>工具栏</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>工具栏项 %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>显示 %1</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>工具栏 %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>分隔线</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>菜单项 %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>撤消和文件日志</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤消</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>文件日志</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>勾选要撤消的操作。将从最新的开始撤消。</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>还没有可以撤消的操作。</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>在文件日志中查找</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>另存为 CSV…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>撤消 %1 个操作</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>撤销 %1 个操作</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>筛选日志</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>路径的一部分，或 copy、move、recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>日志中没有匹配的内容。</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>FTP 和 SFTP 站点</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>新建站点</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>快速连接</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>站点</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>保存为站点</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>站点名称</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>在文件夹中</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>文件夹 </translation>
    </message>
    <message>
        <source>Site </source>
        <translation>站点 </translation>
    </message>
</context>
<context>
    <name>SiteForm</name>
    <message>
        <source>Kind</source>
        <translation>种类</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>服务器种类</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>匿名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>密钥文件</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>密码（已保存）</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>已保存在桌面的密钥环中</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>留空则在连接时询问</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>忘记它</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>保存在桌面的密钥环中</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>OpenSSH 私钥</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>要打开的文件夹</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/（最顶层）</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>被动模式（除非服务器要求，否则不要关闭）</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>后退 (Alt+Left)。右键单击查看历史记录</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>前进 (Alt+Right)。右键单击查看历史记录</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>向上一级 (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>刷新 (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>最近的文件夹</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>输入文件夹路径，或 %VARIABLE%</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>上级文件夹</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>%1 中的文件夹</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1，已锁定</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>关闭标签页</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>新建标签页</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>工具栏 %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>更多按钮：此窗口太窄而放不下的按钮</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>撤销 %1</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1，%2，%3 到 %4，%5</translation>
    </message>
    <message>
        <source>%1, %2, %3, %4</source>
        <translation>%1，%2，%3，%4</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>按名称筛选。* 和 ? 匹配任意文本</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>用过的模式 (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>显示或隐藏文件夹</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>显示或隐藏文件</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>只显示某些类型的文件 (Shift+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>筛选选项：正则表达式、任一词语、完整名称、重音</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>全部显示</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>暂时撇开所有筛选，包括隐藏项</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>清除筛选 (Esc)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>当前不可用</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>当前不可用</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>正在查找新版本</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>查看新功能</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>立即更新</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>运行的命令</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>图标</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>工具提示</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>它的作用，指针停留时显示</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit，或完整路径</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} 焦点所在的项目，{{files}} 所有选中的项目，{{folder}}，{{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>选择一个命令进行修改，或新建一个。你的命令可以从“工具栏”页放到任一工具栏上。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>还没有：点“新建”创建一个。</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>你的命令</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>你的命令 %1</translation>
    </message>
</context>
</TS>
