<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation>, s&apos;ouvre dans votre navigateur</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>À propos de Orvanel</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>Conçu avec %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Icône de Orvanel</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>Vos réglages sont conservés dans %1.</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>Accent %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>Nom du favori</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>La mettre dans</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>Revenir au mode normal</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>Exécution en tant qu&apos;administrateur</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>Alias de dossiers</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>Tapez /nom dans un affichage ou le champ du chemin pour aller à son dossier. Le nom de volume d&apos;un lecteur marche aussi, comme /Backup.</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>Aucun alias personnel pour l&apos;instant.</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>Vos alias</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>Retirer /%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>Rechercher une application</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>Aucune application ne correspond.</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>Ajouter à une archive</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>Nom de l&apos;archive</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Le placer dans</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>Type d&apos;archive</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>Seules les archives zip et 7z peuvent en avoir un</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>Une case pleine l&apos;active, une case vide l&apos;enlève, un tiret laisse chaque élément tel quel.</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Aussi tout ce que contiennent les dossiers</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Création</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>Dates, au format 2026-11-01 14:30 (laissez vide pour les garder)</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modification</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>mixte</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>Trouver une commande, un réglage, un dossier ou un onglet</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>Tout trouver</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>1 à 100 ; de 85 à 95, les photos gardent le même aspect</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Tel quel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>Convertir des images</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Ajuster dans</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>Les convertir en</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Les mettre dans</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Faire pivoter</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>pixels ; laissez vide pour garder la taille</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png (vide : tous les fichiers)</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>Reprendre aussi</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>Flux de données alternatifs (comme la provenance d&apos;un téléchargement)</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>Attributs (lecture seule, masqué...)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>Options de copie</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>Seulement les fichiers nommés</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>Autorisations (qui peut l&apos;ouvrir ou le modifier)</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>La date de création de chaque élément</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>Quand un élément s&apos;y trouve déjà</translation>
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
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  Les barres d&apos;outils ci-dessus peuvent être modifiées tant que ceci est ouvert.</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personnaliser</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>Types de fichiers</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barres d&apos;outils</translation>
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
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>Accès rapide</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>Dans</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>Chercher les doublons dans</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>Dossiers à comparer, séparés par ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Ce dossier</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Chercher dans le dossier où vous êtes</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Ajouter l&apos;autre volet</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Chercher aussi dans le dossier de l&apos;autre volet</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparer par</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Sous-dossiers aussi</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>Noms à ignorer, comme .git ; node_modules</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>Sélectionner les copies</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>Sélectionner toutes les copies sauf une par groupe, selon une règle</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>Supprimer la sélection…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>Envoyer les copies sélectionnées dans la Corbeille</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>Rechercher les doublons</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>Barre des favoris</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>Les favoris s&apos;affichent ici. Appuyez sur Ctrl+D pour ajouter le dossier actuel.</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>Ajouter le dossier actuel aux favoris (Ctrl+D)</translation>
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
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>Ajouter une commande…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>Rechercher un type de fichier</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>Rechercher un type : jpg, ou image</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>Groupes et types</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>Dans son menu contextuel, en haut :</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>Nouveau groupe…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>Aucun ajout de votre part pour l&apos;instant.</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>Remettre les groupes fournis avec Orvanel ; vos entrées de menu restent</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>Groupes standard</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>Casse, accents et mots entiers</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Pas</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>Retirer cette ligne</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>Ce qu&apos;on teste</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>Ajouter une ligne</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>Toutes ou au moins une</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>Garder les éléments qui passent</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>Nom sous lequel l&apos;enregistrer</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>Aucune ligne pour l&apos;instant : tout passe. Ajoutez une ligne pour commencer.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>Filtres enregistrés</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>Sélectionner les correspondances</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>Sélectionne ce qui passe dans le dossier actuel, pour vérifier le filtre</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>Rechercher dans le dossier</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Aller</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>Aller au chemin</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf, ou une partie d&apos;un nom</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>Comment le nom est lu</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Exemples</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>Noms souvent recherchés</translation>
    </message>
    <message>
        <source>In</source>
        <translation>Dans</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Chercher dans</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>Dossiers où chercher, séparés par ;</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Ce dossier</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Chercher dans le dossier où vous êtes</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Ajouter l&apos;autre volet</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Chercher aussi dans le dossier de l&apos;autre volet</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>Texte contenu</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>Mots dans le fichier (plus lent)</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>Comment le texte est lu</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>Ignorer les accents</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>Correspondance partielle</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>Quelle date</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quand</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Au</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>Taille de</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>Taille jusqu&apos;à</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>Noms à ignorer, comme node_modules ; *.tmp</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>Ignorer des dossiers</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>Dossiers à ignorer, séparés par ;</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>Enregistrer ces réglages ou en utiliser d&apos;enregistrés</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>Seulement dans les résultats</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Sous-dossiers aussi</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>Dans les archives</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>Utiliser plutôt un filtre</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>Modifier le filtre…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtres</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>Dossiers correspondant à un modèle, tous les fichiers zip, dossiers réseau, résultats de recherche</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>Oublier le format enregistré pour ce dossier</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Regroupement</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>Garder ces réglages dans cet onglet jusqu&apos;à ce que vous quittiez le dossier</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>Enregistrer par défaut</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>Enregistrer pour ce dossier</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>Enregistrer pour…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Tri</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>Utiliser ce format pour tous les dossiers qui n&apos;ont pas le leur</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>En enregistrant pour ce dossier, l&apos;utiliser aussi pour ses sous-dossiers</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>Toutes les colonnes</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>Rechercher une colonne</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>Colonnes affichées</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>Affichées, à partir de la gauche</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>Tous les fichiers. Exemple : *.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>Masquer les fichiers et dossiers correspondants</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>Rien. Exemple : *.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>Afficher les éléments masqués et système</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>Afficher seulement les fichiers correspondants</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>Regrouper par</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>Les groupes s&apos;affichent dans tous les modes sauf Liste. Cliquez sur l&apos;en-tête d&apos;un groupe pour le replier.</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>Ordre des groupes</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>Après les fichiers</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>Avant les fichiers</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>Mélangés aux fichiers</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Ordre inverse</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Trier par</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Taille des miniatures</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>Taille des miniatures : %1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>Fermer le journal FTP</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>Journal FTP</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>Lignes du journal FTP</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Plus récents d&apos;abord</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>Rien pour l&apos;instant : ouvrez un serveur et ce qui lui est demandé s&apos;affiche ici.</translation>
    </message>
</context>
<context>
    <name>GroupTypesEditor</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Types in the group</source>
        <translation>Types du groupe</translation>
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
        <translation>Touches de %1</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>Raccourci clavier %1, %2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>Attribuer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>Cliquez, puis appuyez sur les touches</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Ctrl+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Rechercher une commande</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>Rechercher les touches d&apos;une commande</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Touches</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>Aucune touche à vous pour l&apos;instant.</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>Appuyez sur les touches</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>Appuyez sur les touches…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>Retirer les touches saisies et le message</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>Les utiliser quand même</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>Où elles fonctionnent</translation>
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
    <name>LookPage</name>
    <message>
        <source>#9a4f00</source>
        <translation>#9a4f00</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Accent</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>Couleur d&apos;accent</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Couleur d&apos;arrière-plan</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compactes</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>Comme le bureau</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>Clair ou sombre</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>Couleur des volets</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>Volets</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>Rétablir l&apos;apparence standard</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>Aérées</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>Enregistrer comme thème…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>Police du bureau (par défaut)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>L&apos;apparence actuelle (elle change à mesure que vous choisissez)</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>Celle du thème</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Thèmes</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>Taille du texte</translation>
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
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Tout copier</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>Métadonnées</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>Métadonnées de %1</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>Métadonnées : %1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Lecture…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>Dans %1</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nom du dossier</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>Un dossier par ligne. Ctrl+Entrée les crée.</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 ou / crée des dossiers dans des dossiers, | crée des dossiers côte à côte, &lt;1-12&gt; compte.</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>Plusieurs dossiers, un par ligne</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Ensuite</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>Après la création</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>Noms de dossier, un par ligne</translation>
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
        <translation>F11 ; Échap pour en sortir</translation>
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
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>Sauvegarder…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>Toutes les options remises d&apos;origine</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>Tout remettre depuis une sauvegarde, au prochain démarrage de Orvanel</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>Remettre les options de cette page d&apos;origine</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>Tout réinitialiser</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>Réinitialiser cette page</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurer…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>Enregistrer tous vos réglages, barres d&apos;outils, raccourcis clavier, thèmes, favoris et formats dans un fichier</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Rechercher dans les réglages</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>Rien ici ne correspond à la recherche.</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>Remettre %1</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>Remettre cette option d&apos;origine</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>Ne plus le suggérer</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>Non merci</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>Non merci, ne plus le suggérer : %1</translation>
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
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>Lecture…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Les flèches font défiler · + et − zooment · Pg préc et Pg suiv : fichier précédent et suivant · Espace ou Échap ferme</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Les flèches font défiler · Pg préc et Pg suiv : fichier précédent et suivant · Espace ou Échap ferme</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Pg préc et Pg suiv : fichier précédent et suivant · Espace ou Échap ferme</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>Aperçu du document %1</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>Aperçu de l&apos;image %1</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>Aperçu du texte de %1</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>Aperçu rapide</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>Chargement…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>Ouvrir dans la visionneuse d&apos;images</translation>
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
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>Caractères génériques</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>Rechercher et remplacer</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>Rechercher et remplacer par regex</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>Enregistrez les réglages que vous utilisez souvent et choisissez-les ici.</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>Groupe / nom</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>Enregistrer tous les préréglages dans un fichier</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>Ajouter les préréglages enregistrés dans un fichier</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>Ancien nom (* et ? correspondent à tout)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>Ancien nom (expression régulière)</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>Rechercher (expression régulière)</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>Nouveau nom (* et ? remettent ce qu&apos;ils ont trouvé)</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Remplacer par</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>Nouveau nom (%1 remet le groupe 1)</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Codes</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>Insérer un numéro, une date, le nom du dossier ou des détails d&apos;une photo ou d&apos;un morceau</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>Ne pas toucher aux extensions</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>Numéroter les noms en conflit</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>Aussi les non correspondants</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Aussi tout ce qui est dans les dossiers</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>Emporter les fichiers du même nom</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Casse</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>Numéroter à partir de</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>step</source>
        <translation>pas</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Pas</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>chiffres</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>Chiffres</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>Masquer les inchangés</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>Double-cliquez sur un nouveau nom pour le saisir vous-même.</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>Copier les noms</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>Copier les anciens noms, un par ligne</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>Coller les noms</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>Utiliser les noms du presse-papiers, un par ligne, dans cet ordre</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Récents</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>Les 10 derniers renommages</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>Annuler le renommage qui vient d&apos;être appliqué</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>Renommer et garder ceci ouvert</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Nouveaux noms</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>Retirer des favoris</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Ajouter aux favoris</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>Renommer %1</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  (saisi)</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>Supprimer ce filtre enregistré</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>Rechercher dans ce dossier</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>Un nom, ou une partie ; Entrée lance la recherche</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>Rechercher dans ce dossier</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>Masquer %1</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>Déplacer %1 vers la gauche</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>Déplacer %1 vers la droite</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>Un nouvel onglet</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>Un second dossier à côté de celui-ci, ou retour à un seul</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>Trouver une commande, un réglage, un dossier ou un onglet en tapant</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>Rechercher tout (Ctrl+Maj+P) &gt; Commencer ici affiche de nouveau cette page.</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>Cinq touches à connaître</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>Quelle apparence voulez-vous pour Orvanel ? Vous pourrez la changer à tout moment.</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>Un dossier à la fois et une barre d&apos;outils réduite. Appuyez sur F6 quand vous voulez un second dossier à côté.</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>Renommer l&apos;élément ; Maj+F2 en renomme plusieurs à la fois</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>Commencer ici</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>Deux dossiers</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>Deux dossiers côte à côte, pour copier et déplacer de l&apos;un à l&apos;autre, et la barre d&apos;outils complète.</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>Annuler la dernière copie, le dernier déplacement, renommage ou suppression</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>Dossier de gauche</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Échanger</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>Échanger les deux dossiers</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>Dossier de droite</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>Utiliser les deux volets</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>Gauche et droite depuis les dossiers à l&apos;écran</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Sens</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparer par</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Sous-dossiers</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>Supprimer ce qui n&apos;est qu&apos;à droite</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>Ignorer les écarts d&apos;une heure</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>Ignorer les secondes</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>Ne comparer que les fichiers qui passent un filtre</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>Noms à ignorer des deux côtés, comme .git ; *.tmp (re: pour une expression régulière)</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>Supprimer d&apos;abord</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>Enregistrer ces dossiers et réglages ou en utiliser d&apos;enregistrés</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Comparaison…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>Choisissez deux dossiers et appuyez sur Comparer. Rien ne change tant que vous n&apos;appuyez pas sur Synchroniser.</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>Les deux dossiers correspondent déjà.</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>Options modifiées : comparez à nouveau avant de synchroniser.</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>Masquer les éléments identiques</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchroniser</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>Inclure %1</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>Changer d&apos;onglet</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>Onglets, les plus récents d&apos;abord. Relâchez Ctrl pour changer.</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>, verrouillé</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>Thème %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchroniser</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Doublons</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Fermer le volet</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destination</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 masqués</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>Filtré</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Taille des miniatures</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>Ajuster chaque miniature dans son carré</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>Rogner les miniatures pour remplir leur carré</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>Afficher le dossier actuel dans l’arborescence</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>Réduire toutes les branches</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>Ce que montre l’arborescence</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>Masquer l’arborescence (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>Séparateur à côté de l’arborescence des dossiers</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>développé</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>réduit</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1, %2 pour cent, échec</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1, %2 pour cent, en pause</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1, %2 pour cent</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>Tâches</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>, la prochaine</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>Exécuter cette tâche plus tôt</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>Démarrer maintenant</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>Exécuter cette tâche maintenant, à côté de celle en cours</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>Ne pas exécuter cette tâche</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>Masquer ; la barre des tâches continue de l&apos;afficher</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>Arrêter cette tâche ; ce qui est fait reste</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>Tout arrêter</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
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
        <translation>Ils ont la même taille et la même date.</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>Garder les deux, en nommant le nouveau</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nouveau nom</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>Faire de même pour le reste de cette tâche</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Arrêter la tâche ; ce qui est fait reste</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>Renommer l&apos;existant</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>Donner un nouveau nom à l&apos;élément présent, puis copier</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>Ignorer les identiques</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>Ignorer les éléments de même taille et date ; demander pour les autres</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>Laisser celui-ci</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>Garder le plus récent</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>Ajouter le reste à la copie présente</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Garder les deux</translation>
    </message>
</context>
<context>
    <name>FailureDialog</name>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Arrêter la tâche ; ce qui est fait reste</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>Laisser celui-ci de côté et continuer</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Tout ignorer</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>Laisser de côté celui-ci et tout autre élément de cette tâche qui échoue</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>Ajouter à cette barre</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Commande %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>Faites glisser une commande sur une barre d&apos;outils, ou sur un bouton de menu pour l&apos;ajouter au menu.</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>Plus tôt dans la barre</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Chercher une commande</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>Plus loin dans la barre</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>Bouton de menu…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nouveau…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>Sur cette barre</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>Remettre la barre principale d&apos;origine</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>Espace qui pousse la suite à l&apos;autre bout</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barres d&apos;outils</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>Élément de barre %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>Barre d&apos;outils %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>Élément de menu %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>Annulation et journal des fichiers</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>Journal des fichiers</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>Cochez les actions à annuler. Elles sont annulées de la plus récente à la plus ancienne.</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>Rien n&apos;a encore été fait qui puisse être annulé.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>Rechercher dans le journal des fichiers</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Enregistrer en CSV…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>Annuler %1 actions</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>Annuler %1 action</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>Filtrer le journal</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>Une partie d’un chemin, ou copy, move, recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>Rien dans le journal ne correspond.</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>Sites FTP et SFTP</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Serveurs</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Nouveau site</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>Connexion rapide</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>Enregistrer comme site</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Nom du site</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>Dans le dossier</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Se connecter</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>Dossier </translation>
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
        <translation>Type</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>Type de serveur</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anonyme</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>Fichier de clé</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Nom d'utilisateur</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>Mot de passe (conservé)</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>Gardé dans le trousseau du bureau</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>Demandé à la connexion s'il est laissé vide</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>L'oublier</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>La garder dans le trousseau du bureau</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>Une clé privée OpenSSH</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>Dossier à ouvrir</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/ (la racine)</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>Mode passif (à désactiver seulement si le serveur le demande)</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>Précédent (Alt+Left). Clic droit pour l&apos;historique</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>Suivant (Alt+Right). Clic droit pour l&apos;historique</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>Monter d&apos;un niveau (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>Actualiser (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>Dossiers récents</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>Tapez le chemin d'un dossier, ou %VARIABLE%</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>Dossiers au-dessus</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>Dossiers dans %1</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1, verrouillé</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Fermer l'onglet</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>Nouvel onglet</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>Barre d'outils %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>Plus de boutons : ceux pour lesquels cette fenêtre est trop étroite</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>Annuler %1</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1, %2, %3 vers %4, %5</translation>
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
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>Filtrer par nom. * et ? remplacent n'importe quel texte</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>Modèles déjà utilisés (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>Afficher ou masquer les dossiers</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>Afficher ou masquer les fichiers</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>Afficher seulement certains types de fichiers (Maj+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>Options du filtre : expressions régulières, n'importe lequel des mots, noms entiers, accents</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Tout afficher</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>Mettre tous les filtres de côté pour l'instant, éléments masqués compris</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>Effacer le filtre (Échap)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>Indisponible pour le moment</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>Indisponible pour le moment</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>Recherche d&apos;une version plus récente</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>Voir les nouveautés</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Mettre à jour</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>Une commande</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>Un programme</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>Commande lancée</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Icône</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>Elle lance</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>Info-bulle</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>Ce qu&apos;elle fait, affiché quand le pointeur s&apos;y arrête</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit, ou le chemin complet</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} l&apos;élément actif, {{files}} tous ceux choisis, {{folder}}, {{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>Choisissez une commande pour la modifier, ou créez-en une. Vos commandes peuvent aller sur n&apos;importe quelle barre, depuis la page Barres d&apos;outils.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>Aucune pour l&apos;instant : Nouveau en crée une.</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>Vos commandes</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>Votre commande %1</translation>
    </message>
</context>
</TS>
