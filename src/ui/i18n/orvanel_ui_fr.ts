<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CheckBox</name>
    <message>
        <source>mixed</source>
        <translation>mixte</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <source>Splitter between the displays</source>
        <translation>Séparateur entre les volets</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <source>Include this one</source>
        <translation>Inclure celui-ci</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <source>Info tip</source>
        <translation>Info-bulle</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Barre de menus</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
</context>
</TS>
