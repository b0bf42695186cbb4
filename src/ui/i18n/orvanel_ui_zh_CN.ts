<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CheckBox</name>
    <message>
        <source>mixed</source>
        <translation>混合</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <source>Splitter between the displays</source>
        <translation>窗格之间的分隔条</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <source>Include this one</source>
        <translation>包括这一项</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <source>Info tip</source>
        <translation>信息提示</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>菜单栏</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <source>Dismiss</source>
        <translation>关闭</translation>
    </message>
</context>
</TS>
