<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation>, öffnet sich im Browser</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>Über Orvanel</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>Gemacht mit %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Orvanel-Symbol</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>Ihre Einstellungen liegen in %1.</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>Akzent %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>Name des Favoriten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Ablegen in</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>Jetzt wieder normal</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>Als Administrator ausgeführt</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>Ordner-Aliasse</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>Tippen Sie /Name in einer Ansicht oder im Pfadfeld, um zu seinem Ordner zu gehen. Die Bezeichnung eines Laufwerks geht auch, etwa /Backup.</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>Noch keine eigenen Aliasse.</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>Ihre Aliasse</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>/%1 entfernen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>Apps durchsuchen</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>Keine App passt.</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>Zu einem Archiv hinzufügen</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>Name des Archivs</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Ablegen in</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>Art des Archivs</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Komprimierung</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keins</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>Nur ZIP- und 7z-Archive können eines haben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>Ein gefülltes Kästchen setzt es, ein leeres entfernt es, ein Strich lässt jedes Element, wie es ist.</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Auch alles in den Ordnern</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>Daten, etwa 2026-11-01 14:30 (leer lassen, um sie zu behalten)</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>gemischt</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>Einen Befehl, eine Einstellung, einen Ordner oder Tab finden</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>Alles finden</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>1 bis 100; mit 85 bis 95 sehen Fotos unverändert aus</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Wie es ist</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>Bilder umwandeln</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Einpassen in</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>Umwandeln in</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Ablegen in</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>Pixel; leer lassen, um die Größe zu behalten</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png (leer: jede Datei)</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>Auch übernehmen</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>Alternative Datenströme (etwa woher ein Download stammt)</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>Attribute (schreibgeschützt, versteckt...)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>Kopieroptionen</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>Nur Dateien namens</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>Berechtigungen (wer es öffnen oder ändern darf)</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>Das Erstellungsdatum jedes Elements</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>Wenn ein Element schon da ist</translation>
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
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  Die Symbolleisten oben lassen sich ändern, solange dies geöffnet ist.</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Anpassen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>Dateitypen</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Tastenkombinationen</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aussehen</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Symbolleisten</translation>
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
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>Schnellzugriff</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>Nach Duplikaten suchen in</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>Zu vergleichende Ordner, getrennt durch ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Dieser Ordner</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Im aktuellen Ordner suchen</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Anderen Bereich hinzufügen</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Auch im Ordner des anderen Bereichs suchen</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Vergleichen nach</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Auch Unterordner</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>Auszulassende Namen, etwa .git; node_modules</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>Kopien auswählen</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>Alle Kopien bis auf eine pro Gruppe nach einer Regel auswählen</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>Ausgewählte löschen…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>Die ausgewählten Kopien in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>Duplikate suchen</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>Favoritenleiste</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>Hier kommen Favoriten hin. Drücken Sie Strg+D, um den aktuellen Ordner hinzuzufügen.</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>Aktuellen Ordner zu Favoriten hinzufügen (Strg+D)</translation>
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
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>Befehl hinzufügen…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>Dateityp suchen</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>Typ suchen: jpg oder Bild</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>Gruppen und Typen</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>In seinem Kontextmenü, ganz oben:</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>Neue Gruppe…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>Noch nichts Eigenes.</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>Die Gruppen wiederherstellen, die mit Orvanel kommen; Ihre Menüeinträge bleiben</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>Standardgruppen</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>Groß-/Kleinschreibung, Akzente und ganze Wörter</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Wie</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Nicht</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>Diese Zeile entfernen</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>Was geprüft wird</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>Zeile hinzufügen</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>Alle oder eine</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>Elemente behalten, die erfüllen:</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>Name zum Speichern</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>Noch keine Zeilen: Alles kommt durch. Füg eine Zeile hinzu, um loszulegen.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>Gespeicherte Filter</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>Treffer auswählen</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>Wählt aus, was im aktuellen Ordner durchkommt, um den Filter zu prüfen</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>Im Ordner suchen</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Wechseln zu</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>Zum Pfad wechseln</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf oder ein Teil eines Namens</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>Wie der Name gelesen wird</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Beispiele</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>Oft gesuchte Namen</translation>
    </message>
    <message>
        <source>In</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Suchen in</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>Zu durchsuchende Ordner, getrennt durch ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Dieser Ordner</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Im aktuellen Ordner suchen</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Anderen Bereich hinzufügen</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Auch im Ordner des anderen Bereichs suchen</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>Text darin</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>Wörter in der Datei (langsamer)</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>Wie der Text gelesen wird</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>Akzente ignorieren</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>Teilübereinstimmung</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>Welches Datum</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>Größe ab</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>Größe bis</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>Auszulassende Namen, etwa node_modules; *.tmp</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>Ordner auslassen</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>Auszulassende Ordner, getrennt durch ;</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>Diese Einstellungen speichern oder gespeicherte verwenden</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>Nur in den Ergebnissen</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Auch Unterordner</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>In Archiven</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>Stattdessen einen Filter verwenden</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>Filter bearbeiten…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>Ordner, die zu einem Muster passen, alle ZIP-Dateien, Netzwerkordner, Suchergebnisse</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>Das für diesen Ordner gespeicherte Format vergessen</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Gruppierung</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>Diese Einstellungen in diesem Tab behalten, bis Sie den Ordner verlassen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>Als Standard speichern</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>Für diesen Ordner speichern</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>Speichern für…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>Dieses Format für jeden Ordner ohne eigenes verwenden</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>Beim Speichern für diesen Ordner auch für seine Unterordner verwenden</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>Alle Spalten</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>Spalte suchen</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>Angezeigte Spalten</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>Angezeigt, von links</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>Alle Dateien. Beispiel: *.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>Passende Dateien und Ordner ausblenden</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>Nichts. Beispiel: *.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>Ausgeblendete und Systemelemente anzeigen</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>Nur passende Dateien anzeigen</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>Gruppieren nach</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>Gruppen erscheinen in jeder Ansicht außer „Liste“. Klicken Sie auf die Überschrift einer Gruppe, um sie zuzuklappen.</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>Reihenfolge der Gruppen</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>Nach Dateien</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>Vor Dateien</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>Mit Dateien gemischt</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Umgekehrte Reihenfolge</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Miniaturgröße</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>Miniaturgröße: %1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>FTP-Protokoll schließen</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>FTP-Protokoll</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>Zeilen des FTP-Protokolls</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>Noch nichts: Öffnen Sie einen Server, dann erscheint hier, was an ihn gesendet wird.</translation>
    </message>
</context>
<context>
    <name>GroupTypesEditor</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Types in the group</source>
        <translation>Typen in der Gruppe</translation>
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
        <translation>Tasten für %1</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>Tastenkombination %1, %2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>Zuweisen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>Klicken, dann Tasten drücken</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Strg+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Befehl suchen</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>Tasten eines Befehls suchen</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>Noch keine eigenen Tasten dafür.</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>Tasten drücken</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>Drücken Sie die Tasten…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>Die eingegebenen Tasten und die Meldung entfernen</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>Trotzdem verwenden</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>Wo sie gelten</translation>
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
    <name>LookPage</name>
    <message>
        <source>#9a4f00</source>
        <translation>#9a4f00</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Akzent</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>Akzentfarbe</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Kompakt</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>Wie der Desktop</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schriftart</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>Hell oder dunkel</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>Bereichsfarbe</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>Standardaussehen wiederherstellen</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>Geräumig</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>Als Design speichern…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>Schrift des Desktops (Standard)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>Das Aussehen jetzt (es ändert sich, während Sie wählen)</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>Die des Designs</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Designs</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>Schriftgröße</translation>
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
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>Metadaten</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>Metadaten von %1</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>Metadaten: %1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Wird gelesen…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>In %1</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Ordnername</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>Ein Ordner pro Zeile. Strg+Eingabe erstellt sie.</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 oder / legt Ordner in Ordnern an, | legt Ordner nebeneinander an, &lt;1-12&gt; zählt.</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>Mehrere Ordner, einer pro Zeile</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Danach</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>Nach dem Erstellen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>Ordnernamen, einer pro Zeile</translation>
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
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>Sichern…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>Alle Optionen auf den Originalzustand zurück</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>Alles aus einer Sicherung wiederherstellen, beim nächsten Start von Orvanel</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>Die Optionen dieser Seite auf den Originalzustand zurücksetzen</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>Alles zurücksetzen</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>Diese Seite zurücksetzen</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Wiederherstellen…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>Alle Ihre Einstellungen, Symbolleisten, Tastenkombinationen, Designs, Favoriten und Formate in einer Datei speichern</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Einstellungen durchsuchen</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Bereiche</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>Hier passt nichts zur Suche.</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>%1 zurücksetzen</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>Diese Option auf den Originalzustand zurücksetzen</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>Nicht mehr vorschlagen</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>Nein danke</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>Nein danke, nicht mehr vorschlagen: %1</translation>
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
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>Wird gelesen…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Pfeiltasten scrollen · + und − zoomen · Bild auf und Bild ab: vorherige und nächste Datei · Leertaste oder Esc schließt</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Pfeiltasten scrollen · Bild auf und Bild ab: vorherige und nächste Datei · Leertaste oder Esc schließt</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Bild auf und Bild ab: vorherige und nächste Datei · Leertaste oder Esc schließt</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>Schnellansicht des Dokuments %1</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>Schnellansicht des Bilds %1</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>Schnellansicht des Texts von %1</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>Schnellansicht</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>Im Bildbetrachter öffnen</translation>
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
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>Suchen und ersetzen</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>Regex suchen und ersetzen</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>Speichern Sie oft verwendete Einstellungen und wählen Sie sie hier aus.</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>Gruppe / Name</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>Alle Vorlagen in einer Datei speichern</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>Die in einer Datei gespeicherten Vorlagen hinzufügen</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>Alter Name (* und ? passen auf alles)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>Alter Name (regulärer Ausdruck)</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>Suchen (regulärer Ausdruck)</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>Neuer Name (* und ? setzen ein, was sie gefunden haben)</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>Neuer Name (%1 setzt Gruppe 1 ein)</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Codes</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>Eine Nummer, ein Datum, den Ordnernamen oder Angaben zu Foto oder Lied einfügen</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>Erweiterungen nicht ändern</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>Doppelte Namen nummerieren</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>Auch nicht passende</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Auch alles in den Ordnern</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>Dateien mit gleichem Namen mitnehmen</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Schreibung</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>Nummerieren ab</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>Stellen</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>Unveränderte ausblenden</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>Doppelklicken Sie auf einen neuen Namen, um ihn selbst einzugeben.</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>Namen kopieren</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>Die alten Namen kopieren, einer pro Zeile</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>Namen einfügen</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>Namen aus der Zwischenablage verwenden, einer pro Zeile, in dieser Reihenfolge</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>Die letzten 10 Umbenennungen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>Die eben ausgeführte Umbenennung rückgängig machen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>Umbenennen und geöffnet lassen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Neue Namen</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>%1 umbenennen</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  (eingegeben)</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>Diesen gespeicherten Filter löschen</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>Diesen Ordner durchsuchen</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>Name oder ein Teil davon; Eingabe sucht</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>Diesen Ordner durchsuchen</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>%1 ausblenden</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>%1 nach links verschieben</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>%1 nach rechts verschieben</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>Ein neuer Tab</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>Ein zweiter Ordner neben diesem, oder zurück zu einem</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>Jeden Befehl, jede Einstellung, jeden Ordner oder Tab per Eingabe finden</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>Alles finden (Strg+Umschalt+P) &gt; Hier starten zeigt dies erneut.</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>Fünf wichtige Tasten</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>Wie soll Orvanel aussehen? Sie können das jederzeit ändern.</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>Ein Ordner auf einmal und eine kurze Symbolleiste. Drücken Sie F6, wenn Sie einen zweiten Ordner daneben möchten.</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>Element umbenennen; Umschalt+F2 benennt viele auf einmal um</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Einfach</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>Hier starten</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>Zwei Ordner</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>Zwei Ordner nebeneinander, zum Kopieren und Verschieben von einem in den anderen, und die volle Symbolleiste.</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>Letztes Kopieren, Verschieben, Umbenennen oder Löschen rückgängig machen</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>Linker Ordner</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Tauschen</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>Die beiden Ordner tauschen</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>Rechter Ordner</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>Beide Bereiche verwenden</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>Links und rechts aus den angezeigten Ordnern</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Vergleichen nach</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>Löschen, was nur rechts ist</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>1 Stunde Abweichung ignorieren</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>Sekunden ignorieren</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>Nur Dateien vergleichen, die einen Filter bestehen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>Auf beiden Seiten auszulassende Namen, etwa .git; *.tmp (re: für einen regulären Ausdruck)</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>Zuerst löschen</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>Diese Ordner und Einstellungen speichern oder gespeicherte verwenden</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Wird verglichen…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>Wählen Sie zwei Ordner und klicken Sie auf „Vergleichen“. Nichts ändert sich, bis Sie auf „Synchronisieren“ klicken.</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>Die beiden Ordner stimmen schon überein.</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>Optionen geändert: Vor dem Synchronisieren erneut vergleichen.</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>Übereinstimmende ausblenden</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronisieren</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>%1 einbeziehen</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>Tab wechseln</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>Tabs, die neuesten zuerst. Lassen Sie Strg los, um zu wechseln.</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>, gesperrt</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>Design %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Bereich schließen</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 ausgeblendet</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>Gefiltert</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Miniaturgröße</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>Jede Miniatur in ihr Quadrat einpassen</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>Miniaturen zuschneiden, damit sie ihr Quadrat füllen</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>Den aktuellen Ordner im Baum zeigen</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>Alle Zweige zuklappen</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>Was der Baum zeigt</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>Baum ausblenden (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>Trennleiste neben dem Ordnerbaum</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>aufgeklappt</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>zugeklappt</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1, %2 Prozent, fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1, %2 Prozent, angehalten</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1, %2 Prozent</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>Aufträge</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>, als Nächstes</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>Diesen Auftrag früher ausführen</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>Jetzt starten</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>Diesen Auftrag jetzt neben dem laufenden ausführen</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>Diesen Auftrag nicht ausführen</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>Ausblenden; die Auftragsleiste zeigt ihn weiter</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>Diesen Auftrag stoppen; Erledigtes bleibt</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>Alle stoppen</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartend</translation>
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
        <translation>Sie haben dieselbe Größe und dasselbe Datum.</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>Beide behalten, das neue benennen als</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>Für den Rest dieses Auftrags genauso verfahren</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Den Auftrag stoppen; Erledigtes bleibt</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>Vorhandenes umbenennen</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>Dem vorhandenen Element einen neuen Namen geben, dann kopieren</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>Identische überspringen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>Elemente mit gleicher Größe und gleichem Datum überspringen; bei den anderen fragen</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>Dieses lassen</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>Neueres behalten</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>Den Rest an die vorhandene Kopie anhängen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Beide behalten</translation>
    </message>
</context>
<context>
    <name>FailureDialog</name>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Den Auftrag stoppen; Erledigtes bleibt</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>Dieses auslassen und weitermachen</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Alle überspringen</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>Dieses und jedes weitere Element dieses Auftrags auslassen, das fehlschlägt</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>Zu dieser Symbolleiste hinzufügen</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Befehl %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>Ziehen Sie einen Befehl auf eine Symbolleiste oder auf eine Menüschaltfläche, um ihn dem Menü hinzuzufügen.</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>Weiter vorn auf der Symbolleiste</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Befehl suchen</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>Weiter hinten auf der Symbolleiste</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>Menüschaltfläche…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Neu…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>Auf dieser Symbolleiste</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>Hauptsymbolleiste wie ausgeliefert wiederherstellen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Freiraum</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>Freiraum, der alles Folgende ans Ende schiebt</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Symbolleisten</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>Symbolleistenelement %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>Symbolleiste %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>Freiraum</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>Menüeintrag %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>Rückgängig und Dateiprotokoll</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>Dateiprotokoll</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>Die rückgängig zu machenden Aktionen ankreuzen. Die neueste wird zuerst rückgängig gemacht.</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>Noch nichts getan, was sich rückgängig machen ließe.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>Im Dateiprotokoll suchen</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Als CSV speichern…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>%1 Aktionen rückgängig machen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>%1 Aktion rückgängig machen</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>Protokoll filtern</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>Teil eines Pfads, oder copy, move, recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>Nichts im Protokoll passt dazu.</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>FTP- und SFTP-Sites</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Neue Site</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>Schnell verbinden</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>Als Site speichern</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Name der Site</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>Im Ordner</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>Ordner </translation>
    </message>
    <message>
        <source>Site </source>
        <translation>Site </translation>
    </message>
</context>
<context>
    <name>SiteForm</name>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>Art des Servers</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anonym</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>Schlüsseldatei</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>Kennwort (gespeichert)</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>Im Schlüsselbund des Desktops gespeichert</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>Wird beim Verbinden abgefragt, wenn leer</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>Im Schlüsselbund des Desktops speichern</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>Ein privater OpenSSH-Schlüssel</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>Zu öffnender Ordner</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/ (ganz oben)</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>Passiver Modus (nur ausschalten, wenn der Server es verlangt)</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kennwort</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>Zurück (Alt+Left). Rechtsklick für den Verlauf</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>Vorwärts (Alt+Right). Rechtsklick für den Verlauf</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>Eine Ebene höher (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>Aktualisieren (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>Zuletzt besuchte Ordner</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>Ordnerpfad eingeben oder %VARIABLE%</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>Übergeordnete Ordner</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>Ordner in %1</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1, gesperrt</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Tab schließen</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>Neuer Tab</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>Symbolleiste %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>Weitere Schaltflächen: die, für die dieses Fenster zu schmal ist</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig machen</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1, %2, %3 nach %4, %5</translation>
    </message>
    <message>
        <source>%1, %2, %3, %4</source>
        <translation>%1, %2, %3, %4</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>Nach Name filtern. * und ? passen auf beliebigen Text</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>Bisher verwendete Muster (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>Ordner ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>Dateien ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Typen</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>Nur bestimmte Dateiarten anzeigen (Umschalt+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>Filteroptionen: reguläre Ausdrücke, eines der Wörter, ganze Namen, Akzente</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>Alle Filter vorerst beiseitelassen, auch für ausgeblendete Elemente</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>Filter löschen (Esc)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>Gerade nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>Gerade nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>Suche nach einer neueren Version</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>Neuerungen ansehen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>Einen Befehl</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>Ein Programm</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Argumente</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>Befehl, den er startet</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>Er startet</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>QuickInfo</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>Was er tut; erscheint, wenn der Zeiger darauf ruht</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit oder der vollständige Pfad</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} das Element im Fokus, {{files}} alle gewählten, {{folder}}, {{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>Wählen Sie einen Befehl zum Ändern oder erstellen Sie einen neuen. Ihre Befehle können auf der Seite Symbolleisten auf jede Symbolleiste.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>Noch keine: Neu erstellt einen.</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>Ihre Befehle</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>Ihr Befehl %1</translation>
    </message>
</context>
</TS>
